// Every kind of target the writer meets, one table row each: after each write the target's type
// is as expected, the bytes went where they should, and nothing stray is left in the folder.
#include "orvane/output/output_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <utility>

#include "files.h"
#include "orvane/image/png_file.h"
#include "temp_dir.h"

namespace orvane {
namespace {

using test_support::namesIn;
using test_support::readFile;
using test_support::writeFile;
using test_support::TempDir;

const std::string kPngSignature = "\x89PNG\r\n\x1a\n";

// Wrapped in std::string so the bytes are kept as written; the test checks that the writer's
// output begins with them as a prefix.
PixelImage picture(int width, int height, bool noise) {
  PixelImage image;
  image.width = width;
  image.height = height;
  // Widened to size_t before multiplying, so the byte count is computed in size_t rather than int.
  image.pixels.resize(static_cast<std::size_t>(width) * height * 3);
  std::mt19937 random(7);
  for (std::size_t i = 0; i < image.pixels.size(); ++i) {
    image.pixels[i] = static_cast<std::uint8_t>(noise ? random() : i * 13);
  }
  return image;
}

// Uses lstat, so a symlink reports S_IFLNK rather than its target's type. A missing path gives 0,
// which equals no S_IF constant.
mode_t typeOf(const std::string& path) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0 ? (info.st_mode & S_IFMT) : 0;
}

// Keeps the low twelve bits, including setuid, setgid and sticky. A missing path also reads as 0.
mode_t permissionsOf(const std::string& path) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0;
}

// Reads everything from `fd` on a thread, so a FIFO or pipe writer never blocks on a full pipe.
class Reader {
 public:
  // The thread starts in the member initialiser and calls open() there, so opening a FIFO for
  // reading waits on that thread, not the test's. A negative descriptor leaves the data empty.
  // data_ is declared before thread_, so it exists before the thread appends to it; that order
  // must stay.
  explicit Reader(std::function<int()> open)
      : thread_([this, open] {
          const int fd = open();
          char buffer[4096];
          ssize_t n = 0;
          while (fd >= 0 && (n = read(fd, buffer, sizeof buffer)) > 0) data_.append(buffer, n);
          if (fd >= 0) close(fd);
        }) {}
  // Must be called before the Reader is destroyed, since a joinable std::thread terminates the
  // program. data_ is read only after the join, so there is no race with the thread.
  std::string join() {
    thread_.join();
    return data_;
  }

 private:
  std::string data_;
  std::thread thread_;
};

// What a case leaves to check once the write is done.
struct Prepared {
  explicit Prepared(std::string given) : path(std::move(given)) {}
  std::string path;                     // given to the writer
  std::function<void()> after = [] {};  // e.g. restoring stdout, joining a reader
  // Non-empty means the loop prints this and moves on, without writing or checking.
  std::string skip;                     // why the case cannot run here
};

struct Case {
  const char* name;
  WriteStatus expected;
  const char* reason;  // expected reason, "" for none
  Replace replace;
  std::function<Prepared(const std::string& dir)> prepare;
  std::function<void(const std::string& dir)> check;
  // Compared as a whole with the folder's names, so any leftover temporary file fails the case.
  std::set<std::string> left;  // every name in the folder afterwards
};

class OutputFile : public ::testing::Test {
 protected:
  // With umask 022, a new file made with 0666 gets 0644, which is what the first case expects.
  void SetUp() override { oldMask_ = umask(022); }
  void TearDown() override {
    umask(oldMask_);
    // Also runs when the test unmounted it or never mounted it; the result is ignored.
    umount2((dir_ + "/small").c_str(), MNT_DETACH);  // a test that failed before unmounting it
  }
  TempDir temp_{"orvane-output"};
  const std::string dir_ = temp_.path();
  mode_t oldMask_ = 0;
};

// 16x8 pixels of the smooth pattern, 384 bytes of RGB.
const PixelImage kPicture = picture(16, 8, false);

// Writes kPicture into a folder of its own and returns the bytes. The other checks compare each
// target with these bytes, so they check that every path gives the same output.
std::string encoded() {
  const TempDir dir("orvane-encoded");
  const std::string name = dir.path() + "/encoded.png";
  EXPECT_EQ(WriteStatus::Written, writePngFile(name, kPicture, Replace::Allowed));
  return readFile(name);
}

TEST_F(OutputFile, EveryKindOfTarget) {
  const std::string png = encoded();
  ASSERT_EQ(0u, png.rfind(kPngSignature, 0));
  // 247 + 4 = 251 characters. Only this name may be left afterwards.
  const std::string longName = std::string(247, 'n') + ".png";
  // Made with this process's pid, which is also the writer's, since writePngFile runs in-process.
  const std::string planted = "out.png.part-" + std::to_string(getpid());
  // Shared by reference between each FIFO or pipe case's after and its check. It is assigned
  // before being read each time.
  std::string received;  // what a FIFO's or pipe's reader got
  int savedStdout = -1;

  const Case cases[] = {
      {"a new file: the umask decides its mode",
       WriteStatus::Written,
       "",
       Replace::Allowed,
       [](const std::string& d) { return Prepared{d + "/out.png"}; },
       [&](const std::string& d) {
         EXPECT_EQ(S_IFREG, typeOf(d + "/out.png"));
         EXPECT_EQ(0644u, permissionsOf(d + "/out.png"));
         EXPECT_EQ(png, readFile(d + "/out.png"));
       },
       {"out.png"}},
      {"a full device is written into, stays a device, and its failure is the system's",
       WriteStatus::Failed,
       "No space left on device",
       Replace::Allowed,
       [](const std::string& d) {
         // Making a device node needs privilege; without it the case is skipped and records the
         // system's reason.
         Prepared p{d + "/full"};
         if (mknod(p.path.c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0)
           p.skip = std::string("mknod needs root: ") + std::strerror(errno);
         return p;
       },
       [](const std::string& d) { EXPECT_EQ(S_IFCHR, typeOf(d + "/full")); },
       {"full"}},
      {"a FIFO with a reader gets the picture and stays a FIFO",
       WriteStatus::Written,
       "",
       Replace::Allowed,
       [&](const std::string& d) {
         Prepared p{d + "/fifo"};
         EXPECT_EQ(0, mkfifo(p.path.c_str(), 0644));
         // The reader opens the FIFO on its own thread, so the writer's open for writing has a
         // reader to meet. The shared_ptr keeps it alive inside after until it is joined.
         auto reader = std::make_shared<Reader>(
             [path = p.path] { return open(path.c_str(), O_RDONLY | O_CLOEXEC); });
         p.after = [reader, &received] { received = reader->join(); };
         return p;
       },
       [&](const std::string& d) {
         EXPECT_EQ(S_IFIFO, typeOf(d + "/fifo"));
         EXPECT_EQ(png, received);
       },
       {"fifo"}},
      {"a symlink: the file it names is replaced, keeping its mode, and the link stays",
       WriteStatus::Written,
       "",
       Replace::Allowed,
       [](const std::string& d) {
         writeFile(d + "/real.png", "old");
         chmod((d + "/real.png").c_str(), 0640);
         // The relative target is resolved in d, next to the link.
         EXPECT_EQ(0, symlink("real.png", (d + "/link.png").c_str()));
         return Prepared{d + "/link.png"};
       },
       [&](const std::string& d) {
         EXPECT_EQ(S_IFLNK, typeOf(d + "/link.png"));
         EXPECT_EQ(S_IFREG, typeOf(d + "/real.png"));
         // The replaced file keeps its own 0640, not the umask's 0644.
         EXPECT_EQ(0640u, permissionsOf(d + "/real.png"));
         EXPECT_EQ(png, readFile(d + "/real.png"));
       },
       {"link.png", "real.png"}},
      {"a link planted at the old guessable name is neither followed nor removed",
       WriteStatus::Written,
       "",
       Replace::Allowed,
       [&](const std::string& d) {
         writeFile(d + "/victim.txt", "victim");
         // A link to victim.txt under the planted name. The check expects the victim's bytes
         // unchanged and the link still there.
         EXPECT_EQ(0, symlink("victim.txt", (d + "/" + planted).c_str()));
         return Prepared{d + "/out.png"};
       },
       [&](const std::string& d) {
         EXPECT_EQ("victim", readFile(d + "/victim.txt"));
         EXPECT_EQ(S_IFLNK, typeOf(d + "/" + planted));
         EXPECT_EQ(png, readFile(d + "/out.png"));
       },
       {"out.png", planted, "victim.txt"}},
      {"- on a pipe writes the picture to standard output",
       WriteStatus::Written,
       "",
       Replace::Allowed,
       [&](const std::string&) {
         int ends[2];
         EXPECT_EQ(0, pipe(ends));
         // Flushed first, so text the test has buffered does not go into the pipe.
         std::fflush(stdout);
         savedStdout = dup(STDOUT_FILENO);
         dup2(ends[1], STDOUT_FILENO);
         // After this, descriptor 1 is the pipe's only write end, which lets the reader see the
         // end once it is restored.
         close(ends[1]);
         // The open function just returns the read end; the Reader closes it after reading.
         auto reader = std::make_shared<Reader>([fd = ends[0]] { return fd; });
         Prepared p{"-"};
         p.after = [reader, &received, &savedStdout] {
           // The reader sees the end only once every write end is closed.
           dup2(savedStdout, STDOUT_FILENO);
           close(savedStdout);
           received = reader->join();
         };
         return p;
       },
       [&](const std::string&) { EXPECT_EQ(png, received); },
       {}},
      {"- on a terminal is refused",
       WriteStatus::Terminal,
       "standard output is a terminal; redirect it to a file or a pipe",
       Replace::Allowed,
       [&](const std::string&) {
         Prepared p{"-"};
         // A pseudo-terminal pair. The writer sees the terminal side as standard output; the
         // master is closed only after stdout is restored.
         const int master = posix_openpt(O_RDWR | O_NOCTTY);
         if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
           p.skip = "no pseudo-terminal here";
           return p;
         }
         const int terminal = open(ptsname(master), O_WRONLY | O_NOCTTY);
         std::fflush(stdout);
         savedStdout = dup(STDOUT_FILENO);
         dup2(terminal, STDOUT_FILENO);
         close(terminal);
         p.after = [master, &savedStdout] {
           dup2(savedStdout, STDOUT_FILENO);
           close(savedStdout);
           close(master);
         };
         return p;
       },
       [](const std::string&) {},
       {}},
      {"a 251-character name leaves room for the temporary one",
       WriteStatus::Written,
       "",
       Replace::Allowed,
       [&](const std::string& d) { return Prepared{d + "/" + longName}; },
       [&](const std::string& d) { EXPECT_EQ(png, readFile(d + "/" + longName)); },
       {longName}},
      {"a 0600 file replaced stays 0600",
       WriteStatus::Written,
       "",
       Replace::Allowed,
       [](const std::string& d) {
         writeFile(d + "/secret.png", "old");
         chmod((d + "/secret.png").c_str(), 0600);
         return Prepared{d + "/secret.png"};
       },
       [&](const std::string& d) {
         EXPECT_EQ(0600u, permissionsOf(d + "/secret.png"));
         EXPECT_EQ(png, readFile(d + "/secret.png"));
       },
       {"secret.png"}},
      {"never replacing: an existing name is left alone",
       WriteStatus::Exists,
       "",
       Replace::Never,
       [](const std::string& d) {
         writeFile(d + "/taken.png", "mine");
         return Prepared{d + "/taken.png"};
       },
       [](const std::string& d) { EXPECT_EQ("mine", readFile(d + "/taken.png")); },
       {"taken.png"}},
      {"never replacing: not even through a dangling link",
       WriteStatus::Exists,
       "",
       Replace::Never,
       [](const std::string& d) {
         // The link names nothing, yet under Replace::Never it still counts as taken and stays a
         // link.
         EXPECT_EQ(0, symlink("elsewhere.png", (d + "/dangling.png").c_str()));
         return Prepared{d + "/dangling.png"};
       },
       [](const std::string& d) { EXPECT_EQ(S_IFLNK, typeOf(d + "/dangling.png")); },
       {"dangling.png"}},
      {"a folder is refused",
       WriteStatus::Failed,
       "Is a directory",
       Replace::Allowed,
       [](const std::string& d) {
         mkdir((d + "/folder").c_str(), 0755);
         return Prepared{d + "/folder"};
       },
       [](const std::string& d) { EXPECT_EQ(S_IFDIR, typeOf(d + "/folder")); },
       {"folder"}},
  };

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case in a folder of its own, whose names it checks.
    const TempDir caseDir("orvane-output-case");
    const std::string& dir = caseDir.path();
    Prepared prepared = c.prepare(dir);
    if (!prepared.skip.empty()) {
      std::printf("skipped '%s': %s\n", c.name, prepared.skip.c_str());
      continue;
    }
    std::string reason;
    const WriteStatus status =
        writePngFile(prepared.path, kPicture, c.replace, &reason);
    // Runs before any expectation. This puts standard output back and finishes the reader before
    // gtest prints a failure or check reads received.
    prepared.after();
    EXPECT_EQ(c.expected, status) << reason;
    // An empty expected reason means the writer must leave reason empty.
    EXPECT_EQ(c.reason, reason);
    c.check(dir);
    EXPECT_EQ(c.left, namesIn(dir));
  }
}

// A small file system filled by the picture: the failure is the system's reason, and neither
// the temporary file nor a partial target is left.
TEST_F(OutputFile, FullFileSystemLeavesNothing) {
  const std::string small = dir_ + "/small";
  ASSERT_EQ(0, mkdir(small.c_str(), 0755));
  // Mounting needs privilege; otherwise the test is skipped with the system's reason.
  if (mount("tmpfs", small.c_str(), "tmpfs", 0, "size=64k") != 0) {
    GTEST_SKIP() << "cannot mount a small tmpfs here (" << std::strerror(errno)
                 << "); run as root to test a full file system";
  }
  // Noise does not compress: about 120 KB of PNG for 64 KB of room.
  const PixelImage noise = picture(200, 200, true);
  for (const char* name : {"new.png", "old.png"}) {
    SCOPED_TRACE(name);
    const std::string path = small + "/" + name;
    // The second round first puts a three-byte file in place, to check that a failed replace keeps
    // it.
    const bool replacing = std::string(name) == "old.png";
    if (replacing) writeFile(path, "old");
    std::string reason;
    EXPECT_EQ(WriteStatus::Failed, writePngFile(path, noise, Replace::Allowed, &reason));
    EXPECT_EQ("No space left on device", reason);
    EXPECT_EQ(replacing ? std::set<std::string>{"old.png"} : std::set<std::string>{},
              namesIn(small));
    if (replacing) {
      EXPECT_EQ("old", readFile(path));
    }
  }
  // If the test stops before this line, TearDown detaches the mount.
  umount(small.c_str());
}

// Links in a sticky folder anyone may write to (as /tmp is) are followed only where the kernel's
// protected_symlinks rule would follow them, whether or not that setting is on: the caller's,
// and the folder owner's. Another user's link there is refused, naming the link, and nothing
// is written, neither to the file or device it names nor beside it.
TEST_F(OutputFile, LinksPlantedInSharedFolders) {
  // The caller is root (uid 0), which the cases use as the caller's and folder's owner, and lchown
  // to another user needs it.
  if (geteuid() != 0) GTEST_SKIP() << "a link of another user needs root (lchown)";
  const passwd* nobody = getpwnam("nobody");
  if (nobody == nullptr) GTEST_SKIP() << "no user 'nobody' to own the planted link";
  const uid_t other = nobody->pw_uid;
  enum Target { File, Device };
  struct LinkCase {
    const char* name;
    mode_t folderMode;
    uid_t folderOwner;
    uid_t linkOwner;
    Target target;
    bool viaOwnLink;  // reached through a link of the caller's in a private folder first
    bool refused;
  };
  // Refused only when the folder is sticky and anyone may write to it, and the link's owner is
  // neither the caller (0) nor the folder's owner. 0777 lacks the sticky bit, and 01775 lacks
  // write for others.
  const LinkCase cases[] = {
      {"another user's link to a file in a 1777 folder", 01777, 0, other, File, false, true},
      {"another user's link to a device in a 1777 folder", 01777, 0, other, Device, false, true},
      {"the same, reached through a link of the caller's", 01777, 0, other, File, true, true},
      {"the caller's own link in a 1777 folder", 01777, 0, 0, File, false, false},
      {"the folder owner's link in a 1777 folder", 01777, other, other, File, false, false},
      {"another user's link in a folder that is not sticky", 0777, 0, other, File, false, false},
      {"another user's link in a sticky folder only its group writes", 01775, 0, other, File, false,
       false},
  };
  for (const LinkCase& c : cases) {
    SCOPED_TRACE(c.name);
    const TempDir caseDir("orvane-output-case");
    const std::string& dir = caseDir.path();
    const std::string shared = dir + "/shared";
    const std::string secrets = dir + "/secrets";
    // Made 0700 and owned by root while the link is planted. Owner and mode are changed only
    // afterwards, at 542 and 543.
    ASSERT_EQ(0, mkdir(shared.c_str(), 0700));
    ASSERT_EQ(0, mkdir(secrets.c_str(), 0700));
    const std::string target = secrets + (c.target == File ? "/secret.txt" : "/null");
    if (c.target == File) {
      writeFile(target, "secret");
    } else if (mknod(target.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
      FAIL() << "mknod: " << std::strerror(errno);
    }
    const std::string link = shared + "/orvane-5.png";
    ASSERT_EQ(0, symlink(target.c_str(), link.c_str()));
    // Changes the link itself, not its target; gid -1 leaves the group as it is.
    ASSERT_EQ(0, lchown(link.c_str(), c.linkOwner, static_cast<gid_t>(-1)));
    ASSERT_EQ(0, chown(shared.c_str(), c.folderOwner, static_cast<gid_t>(-1)));
    ASSERT_EQ(0, chmod(shared.c_str(), c.folderMode));
    std::string given = link;
    // A root-owned link in the private case folder that leads to the planted one. The refusal must
    // still come at the second step.
    if (c.viaOwnLink) {
      given = dir + "/mine.png";
      ASSERT_EQ(0, symlink(link.c_str(), given.c_str()));
    }

    std::string reason;
    const WriteStatus status = writePngFile(given, kPicture, Replace::Allowed, &reason);
    // Nothing beside the link: no temporary file, and the link is not replaced by a file.
    EXPECT_EQ(std::set<std::string>{"orvane-5.png"}, namesIn(shared));
    EXPECT_EQ(S_IFLNK, typeOf(link));
    if (c.refused) {
      EXPECT_EQ(WriteStatus::Failed, status);
      // The reason names the planted link, even when the given path was mine.png.
      EXPECT_EQ("the link " + link +
                    " belongs to another user in a sticky folder anyone may write to, so it "
                    "is not followed",
                reason);
      if (c.target == File) {
        EXPECT_EQ("secret", readFile(target));
      }
      EXPECT_EQ(c.target == File ? S_IFREG : S_IFCHR, typeOf(target));
      EXPECT_EQ((std::set<std::string>{c.target == File ? "secret.txt" : "null"}),
                namesIn(secrets));
    } else {
      EXPECT_EQ(WriteStatus::Written, status) << reason;
      // Every allowed case has a file target, so its contents can be compared with a fresh
      // encoding.
      EXPECT_EQ(encoded(), readFile(target));
    }
  }
}

}  // namespace
}  // namespace orvane

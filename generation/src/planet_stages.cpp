// The slot stages: size, density and gravity of every slot, then the environment chain of the
// slots in the ecosphere.
#include <cmath>

#include "stages.h"
#include "tables_system.h"

namespace orvane {

using namespace tables;

namespace {

template <class D, class Tr>
void rollRockPlanetSize(Planet& planet, D& dice, Tr& trace) {
  int32_t a = rollOpenEnded(dice, trace, 0);
  int32_t b = rollOpenEnded(dice, trace, 0);
  // Summed in 64 bits: two absurdly long open-ended chains must not overflow.
  double d = static_cast<double>((static_cast<int64_t>(a) + b) / 2);
  const RockSizeRow& row = *lookupAscending(kRockSizes, d);
  planet.circumferenceMantissa = d / row.divisor;
  planet.circumferenceExponent = row.exponent;
}

template <class D, class Tr>
void rollGasGiantSize(Planet& planet, double massVsSol, D& dice, Tr& trace) {
  double d = rollDice(dice, trace, 10, 2) / 2 + massVsSol / 4;
  const GasGiantSizeRow& row = *lookupAscending(kGasGiantSizes, d);
  planet.circumferenceMantissa = d * row.multiplier;
  planet.circumferenceExponent = row.exponent;
}

// printf's %d of a double cast to int, without the undefined behaviour of a cast out of range.
int32_t truncateToInt(double value) {
  if (!(value > -2147483649.0)) return INT32_MIN;
  if (!(value < 2147483648.0)) return INT32_MAX;
  return static_cast<int32_t>(value);
}

// 10^exponent, exact for the exponents a slot can have (0, 3, 4, 5) and cheaper than pow.
inline double powerOfTen(int32_t exponent) {
  constexpr double kExact[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11};
  if (exponent >= 0 && exponent < 12) return kExact[exponent];
  return std::pow(10.0, exponent);
}

// One band roll of the environment chain.
template <class D, class Tr>
const EnvironmentRow& rollBand(D& dice, Tr& trace, int32_t bonus) {
  return *kEnvironmentByRoll.find(rollOpenEnded(dice, trace, 1) + bonus);
}

}  // namespace

template <class D, class Tr>
void rollPlanetSizes(Star& star, D& dice, Tr& trace) {
  for (int32_t i = 0; i < star.naturalSatellitesHabitable; ++i) {
    Planet& planet = star.planets[i];
    if (planet.satelliteType == RockPlanet) {
      rollRockPlanetSize(planet, dice, trace);
    } else if (planet.satelliteType == GasGiant) {
      rollGasGiantSize(planet, star.massVsSol, dice, trace);
    } else {
      planet.circumferenceMantissa = 0.0;
      planet.circumferenceExponent = 0;
    }
  }
}

template <class D, class Tr>
void rollPlanetDensities(Star& star, D& dice, Tr& trace) {
  // Deliberately not reset per slot: an open-ended roll of 20 builds on the last rolled density.
  double runningDensity = 1.0;
  for (int32_t i = 0; i < star.naturalSatellitesHabitable; ++i) {
    Planet& planet = star.planets[i];
    if (planet.satelliteType != RockPlanet && planet.satelliteType != GasGiant) {
      planet.density = 0.0;
      continue;
    }
    const double factor = planet.satelliteType == RockPlanet ? 0.1 : 0.02;
    int32_t r = rollDice(dice, trace, 10, 2);
    if (r < 20) {
      runningDensity = r * factor;
    } else {
      while (r == 20) {
        runningDensity += 10;
        r = rollDice(dice, trace, 10, 2);
      }
      runningDensity = (runningDensity + r) * factor;
    }
    planet.density = runningDensity;
  }
}

template <class Tr>
void computeBaseGravity(Star& star, Tr& trace) {
  for (int32_t i = 0; i < star.naturalSatellitesHabitable; ++i) {
    Planet& planet = star.planets[i];
    const double k = std::ceil(planet.circumferenceMantissa);
    const double gravityProduct = powerOfTen(planet.circumferenceExponent) * k * planet.density;
    trace.put(" Round Circ for ", Fixed{planet.circumferenceMantissa}, " x 10^",
              planet.circumferenceExponent, " = ", truncateToInt(gravityProduct), "\n");
    if (const GravityRow* row = gravityRow(gravityProduct)) planet.baseGravity = row->baseGravity;
  }
}

template <class D, class Tr>
void rollEnvironment(Star& star, D& dice, Tr& trace) {
  // Once any slot of this star has a rich oxygen atmosphere, every later life roll gets the bonus.
  int32_t lifeBonus = 0;
  for (int32_t i = 0; i < star.naturalSatellitesHabitable; ++i) {
    Planet& planet = star.planets[i];
    planet.atmosphere = planet.water = planet.climate = planet.life = 0;
    if (planet.inEcosphere != 1) continue;

    const EnvironmentRow& atmosphere = rollBand(dice, trace, 0);
    planet.atmosphere = atmosphere.code;
    if (atmosphere.givesLifeBonus) lifeBonus = kLifeBonus;
    if (!atmosphere.waterFollowsAtmosphere) continue;

    const EnvironmentRow& water = rollBand(dice, trace, 0);
    planet.water = water.code;
    if (!water.climateFollowsWater) continue;

    const EnvironmentRow& climate = rollBand(dice, trace, 0);
    planet.climate = climate.code;
    if (!climate.lifeFollowsClimate) continue;

    planet.life = rollBand(dice, trace, lifeBonus).code;
  }
}

#define ORVANE_INSTANTIATE(D, Tr)                           \
  template void rollPlanetSizes<D, Tr>(Star&, D&, Tr&);     \
  template void rollPlanetDensities<D, Tr>(Star&, D&, Tr&); \
  template void rollEnvironment<D, Tr>(Star&, D&, Tr&);
ORVANE_INSTANTIATE_FOR_TRACES(ORVANE_INSTANTIATE)
#undef ORVANE_INSTANTIATE
template void computeBaseGravity<Trace>(Star&, Trace&);
template void computeBaseGravity<NoTrace>(Star&, NoTrace&);

}  // namespace orvane

// The lines of the star and planet reports, formatted once and shared by the console report and
// the on-screen panels, so that the two can never disagree.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "orvane/generation/planet.h"
#include "orvane/generation/star.h"

namespace orvane {

// Star panel lines 0..12: "**Star Info Dump**\n", then "   key = %d\n" ... "   Planets in Stellar
// Ecosphere = %d\n", each exactly as printed (trailing line feed included).
std::array<std::string, 13> starPanelLines(const Star& star);

// Planet panel lines 0..14: "**Planet Info Dump**" (no line feed), number, orbital radius,
// orbital speed, rotational speed, satellite type, circumference, density, base gravity, escape
// velocity, ecosphere, atmosphere, water, climate, life. An empty string is a line that prints
// nothing (a code outside its table, a slot outside the ecosphere).
std::array<std::string, 15> planetPanelLines(const Planet& planet);

// The console report, as printReport prints it: the star's followed by every reported slot's, or
// one planet's.
std::string reportText(const Star& star);
std::string reportText(const Planet& planet);

// The texts that the report prints for a coded field, or null for a code outside its table
// (which the report leaves out).
const char* colourDescriptionText(int32_t colourIndex);
const char* satelliteTypeText(int32_t satelliteType);
const char* atmosphereText(int32_t code);
const char* waterText(int32_t code);
const char* climateText(int32_t code);
const char* lifeText(int32_t code);

}  // namespace orvane

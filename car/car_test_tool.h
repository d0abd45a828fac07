#pragma once
// `nightline cartest [--profile PATH] [--car ID]`: drives a car headless on the arena's straight and
// prints its acceleration, top speed, braking distance and how fast the simulation ran.
#include <string>

namespace nl {

struct CarTestResult {
    std::string carID;
    float zeroToHundred = -1;  // seconds; below 0: never reached 100 km/h
    float topSpeed = 0;        // km/h within 60 s of full throttle
    float hundredToZero = -1;  // metres of full braking from 100 km/h; below 0: not measured
    double simSeconds = 0, cpuSeconds = 0;
};

// Runs the test on the profile already open in Prefs (the scene "Arena" must be registered).
CarTestResult RunCarTest();

void RegisterCarTestTool();

}  // namespace nl

#pragma once
// An athlete-sized model for the benchmarks: 30 objects of 68 vertices (2,040
// in all) chained by a parent table, three materials, two link groups.
#include <cstdint>
#include <memory>
#include <vector>

class CComplex2;

std::vector<uint8_t> WriteAthlete(int frames);
// A model object (not in the scene list's draw order of a test) loaded from it.
std::unique_ptr<CComplex2> LoadAthlete(int frames);

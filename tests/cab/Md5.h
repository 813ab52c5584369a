#pragma once
// MD5 of a byte string as 32 lowercase hex digits (for the sample lists).
#include <cstdint>
#include <string>
#include <vector>

std::string Md5Hex(const std::vector<uint8_t>& data);

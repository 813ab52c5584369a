#pragma once
// Copying texts into the fixed char fields of the game's records and HUD
// buffers: always terminated, cut to the field.
#include <cstddef>
#include <cstring>

// src (null: "") cut to N - 1 characters.
template <size_t N>
void CopyText(char (&dest)[N], const char* src) {
    const size_t n = src ? strnlen(src, N - 1) : 0;
    if (n) std::memcpy(dest, src, n);
    dest[n] = '\0';
}

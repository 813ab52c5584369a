#pragma once
// Results shared by the MSZIP, Quantum and LZX codecs.
enum CodecResult : int {
    kCodecOk = 0,
    kCodecNoMemory = 1,
    kCodecBadHandle = 2,
    kCodecTooLarge = 3,
    kCodecDataError = 4,
    kCodecBadParameters = 5,
};

// Largest output of one data block.
constexpr unsigned kCodecMaxBlock = 0x8000;

/*
 * Translates between key codes and their names, both ways through one table searched from the top.
 * A code without a name can still be written as "#" and its decimal number, which KeyCodeFromName
 * accepts but KeyCodeName does not produce.
 */
#include "platform/input_keys.h"

#include <cstdlib>
#include <strings.h>

namespace platform {
namespace {

struct KeyName {
    uint8_t code;
    const char* name;
};

// Each code and each name occurs once, so a name turns back into the code it came from; keep that
// when adding a row, since the first match wins. Digit keys are names, not codes: "1" is code 2,
// while "#1" is code 1, ESCAPE.
const KeyName kKeyNames[] = {
    {1, "ESCAPE"},     {2, "1"},          {3, "2"},           {4, "3"},          {5, "4"},
    {6, "5"},          {7, "6"},          {8, "7"},           {9, "8"},          {10, "9"},
    {11, "0"},         {12, "MINUS"},     {13, "EQUALS"},     {14, "BACK"},      {15, "TAB"},
    {16, "Q"},         {17, "W"},         {18, "E"},          {19, "R"},         {20, "T"},
    {21, "Y"},         {22, "U"},         {23, "I"},          {24, "O"},         {25, "P"},
    {26, "LBRACKET"},  {27, "RBRACKET"},  {28, "RETURN"},     {29, "LCONTROL"},  {30, "A"},
    {31, "S"},         {32, "D"},         {33, "F"},          {34, "G"},         {35, "H"},
    {36, "J"},         {37, "K"},         {38, "L"},          {39, "SEMICOLON"}, {40, "APOSTROPHE"},
    {41, "GRAVE"},     {42, "LSHIFT"},    {43, "BACKSLASH"},  {44, "Z"},         {45, "X"},
    {46, "C"},         {47, "V"},         {48, "B"},          {49, "N"},         {50, "M"},
    {51, "COMMA"},     {52, "PERIOD"},    {53, "SLASH"},      {54, "RSHIFT"},    {55, "MULTIPLY"},
    {56, "LMENU"},     {57, "SPACE"},     {58, "CAPITAL"},    {59, "F1"},        {60, "F2"},
    {61, "F3"},        {62, "F4"},        {63, "F5"},         {64, "F6"},        {65, "F7"},
    {66, "F8"},        {67, "F9"},        {68, "F10"},        {69, "NUMLOCK"},   {70, "SCROLL"},
    {71, "NUMPAD7"},   {72, "NUMPAD8"},   {73, "NUMPAD9"},    {74, "SUBTRACT"},  {75, "NUMPAD4"},
    {76, "NUMPAD5"},   {77, "NUMPAD6"},   {78, "ADD"},        {79, "NUMPAD1"},   {80, "NUMPAD2"},
    {81, "NUMPAD3"},   {82, "NUMPAD0"},   {83, "DECIMAL"},    {86, "OEM_102"},   {87, "F11"},
    {88, "F12"},       {156, "NUMPADENTER"}, {157, "RCONTROL"}, {181, "DIVIDE"}, {183, "SYSRQ"},
    {184, "RMENU"},    {197, "PAUSE"},    {199, "HOME"},      {200, "UP"},       {201, "PRIOR"},
    {203, "LEFT"},     {205, "RIGHT"},    {207, "END"},       {208, "DOWN"},     {209, "NEXT"},
    {210, "INSERT"},   {211, "DELETE"},   {219, "LWIN"},      {220, "RWIN"},     {221, "APPS"},
};

}  // namespace

const char* KeyCodeName(int code) {
    for (const KeyName& k : kKeyNames)
        if (k.code == code) return k.name;
    return nullptr;
}

int KeyCodeFromName(const char* name) {
    if (!name || !*name) return -1;
    for (const KeyName& k : kKeyNames)
        if (strcasecmp(k.name, name) == 0) return k.code;
    // Requiring a digit after "#" keeps out forms that strtol would take, such as "#-5" or "# 5".
    if (name[0] != '#' || name[1] < '0' || name[1] > '9') return -1;
    char* end = nullptr;
    long value = strtol(name + 1, &end, 10);
    // Trailing characters fail, so "#30" gives 30 but "#30x" gives -1. The range is tested before
    // narrowing to int, and a number too big for long comes back as LONG_MAX and is refused as
    // well.
    if (*end != '\0' || value > 255) return -1;
    return static_cast<int>(value);
}

}  // namespace platform

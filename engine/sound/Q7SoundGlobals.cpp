// The sound layer's static objects, defined in one place so that their
// construction and destruction order is fixed: blocks, system, table, music.
#include "engine/sound/Q7BlkData.h"
#include "engine/sound/Q7SoundSystem.h"
#include "engine/sound/VLMMusic.h"
#include "engine/sound/VLMSound.h"

CQ7BlkDataList g_BlkDataList;
CQ7SoundSystem g_SoundSystem;
VLMSound g_Sounds;
VLMMusic g_Music;

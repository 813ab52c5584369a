#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/gl/Q7GLExt.h"

namespace {

std::vector<std::string> g_asked;
std::string g_missing;

void Dummy() {}

Q7GLProcLookup FakeLookup(const char* name) {
    g_asked.push_back(name);
    return g_missing == name ? nullptr : &Dummy;
}

TEST(GLExtTest, NamesMatchOnlyWhole) {
    struct Case {
        const char* string;
        const char* name;
        bool found;
    } cases[] = {
        {"GL_EXT_texture_lod_bias", "GL_EXT_texture_lod", false},
        {"GL_EXT_texture_lod_bias GL_EXT_texture_lod", "GL_EXT_texture_lod", true},
        {"GL_EXT_texture_lod GL_EXT_texture_lod_bias", "GL_EXT_texture_lod", true},
        {"GL_EXT_texture_lod", "GL_EXT_texture_lod", true},
        {"WGL_NV_float_buffer", "GL_NV_float_buffer", false},
        {"GL_ARB_shadow_ambient GL_ARB_shadow ", "GL_ARB_shadow", true},
        {"GL_ARB_shadowGL_ARB_shadow", "GL_ARB_shadow", false},
        {"", "GL_ARB_shadow", false},
        {nullptr, "GL_ARB_shadow", false},
        {"GL_ARB_shadow", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OGL_HasExtensionName(c.string, c.name), c.found)
            << (c.string ? c.string : "(null)") << " / " << c.name;
}

// One sequence, since flags and pointers are the program's globals.
TEST(GLExtTest, FlagsComeFromWholeNamesAndFetchStopsAtAMissingEntry) {
    const char* gl =
        "GL_ARB_shadow_ambient GL_NV_register_combiners2 GL_ARB_occlusion_query "
        "GL_EXT_texture_lod_bias GL_ARB_multitexture";
    const char* wgl = "WGL_NV_float_buffer WGL_EXT_swap_control";
    g_missing = "glGetQueryObjectuivARB";
    OGL_GetProcsFrom(gl, wgl, true, &FakeLookup);

    EXPECT_TRUE(g_bGL_ARB_shadow_ambient);
    EXPECT_FALSE(g_bGL_ARB_shadow);
    EXPECT_TRUE(g_bGL_NV_register_combiners2);
    EXPECT_FALSE(g_bGL_NV_register_combiners);
    EXPECT_TRUE(g_bWGL_NV_float_buffer);
    EXPECT_FALSE(g_bGL_NV_float_buffer);
    EXPECT_FALSE(g_bGL_EXT_texture_lod);
    EXPECT_TRUE(g_bGL_ARB_multitexture);
    EXPECT_TRUE(g_bWGL_EXT_swap_control);
    EXPECT_FALSE(g_bWGL_ARB_pixel_format);
    // Core OpenGL is present whenever there is an extension string.
    EXPECT_TRUE(g_bGL);
    EXPECT_NE(glDrawRangeElements, nullptr);
    // The occlusion query lacks its last entry point: flag off, the seven
    // fetched before it stay.
    EXPECT_FALSE(g_bGL_ARB_occlusion_query);
    EXPECT_NE(glGetQueryObjectivARB, nullptr);
    EXPECT_EQ(glGetQueryObjectuivARB, nullptr);
    EXPECT_NE(glActiveTextureARB, nullptr);
    EXPECT_EQ(glBindBufferARB, nullptr);
    EXPECT_NE(wglSwapIntervalEXT, nullptr);

    // Second pass: pointers already set are not asked for again.
    g_asked.clear();
    g_missing.clear();
    OGL_GetProcsFrom(gl, wgl, true, &FakeLookup);
    EXPECT_EQ(g_asked, std::vector<std::string>{"glGetQueryObjectuivARB"});
    EXPECT_TRUE(g_bGL_ARB_occlusion_query);

    // Disabled: every flag false, nothing fetched.
    g_asked.clear();
    OGL_GetProcsFrom(gl, wgl, false, &FakeLookup);
    EXPECT_TRUE(g_asked.empty());
    EXPECT_FALSE(g_bGL);
    EXPECT_FALSE(g_bGL_ARB_multitexture);
    EXPECT_FALSE(g_bWGL_EXT_swap_control);

    // Without any string nothing is present, not even core OpenGL.
    OGL_GetProcsFrom(nullptr, nullptr, true, &FakeLookup);
    EXPECT_FALSE(g_bGL);
    EXPECT_FALSE(g_bGL_ARB_multitexture);
}

}  // namespace

// JPEG through libjpeg's IJG interface: a source manager over the file's bytes
// in memory and an error manager whose error exit never returns (it jumps back
// to the decode frame, which holds no object with a destructor).
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>
#include <jerror.h>

#include "engine/pictures/Q7Bitmap.h"
#include "engine/app/Q7Log.h"

namespace {

constexpr size_t kChunk = 4096;
// The library's working memory for one picture of the largest size.
constexpr long kLibraryMemory = 160L * 1024 * 1024;
const JOCTET kFakeEoi[2] = {0xFF, JPEG_EOI};

struct Q7JpegError {
    jpeg_error_mgr pub;
    jmp_buf jump;
};

struct Q7JpegSource {
    jpeg_source_mgr pub;
    const uint8_t* data;
    size_t size;
    size_t pos;
};

void Q7Jpeg_OutputMessage(j_common_ptr cinfo) {
    char text[200];
    (*cinfo->err->format_message)(cinfo, text);
    Q7_Log("JPEG: %s", text);
}

[[noreturn]] void Q7Jpeg_ErrorExit(j_common_ptr cinfo) {
    Q7Jpeg_OutputMessage(cinfo);
    std::longjmp(reinterpret_cast<Q7JpegError*>(cinfo->err)->jump, 1);
}

void Q7Jpeg_InitSource(j_decompress_ptr cinfo) { reinterpret_cast<Q7JpegSource*>(cinfo->src)->pos = 0; }

// Hands out the next chunk of up to 4096 bytes. At the end: an empty file is
// fatal, otherwise a warning and a fake end-of-image marker.
boolean Q7Jpeg_FillInputBuffer(j_decompress_ptr cinfo) {
    auto* src = reinterpret_cast<Q7JpegSource*>(cinfo->src);
    size_t n = src->size - src->pos;
    if (n > kChunk) n = kChunk;
    if (n == 0) {
        if (src->pos == 0) ERREXIT(cinfo, JERR_INPUT_EMPTY);
        WARNMS(cinfo, JWRN_JPEG_EOF);
        src->pub.next_input_byte = kFakeEoi;
        src->pub.bytes_in_buffer = 2;
        return TRUE;
    }
    src->pub.next_input_byte = src->data + src->pos;
    src->pub.bytes_in_buffer = n;
    src->pos += n;
    return TRUE;
}

void Q7Jpeg_SkipInputData(j_decompress_ptr cinfo, long count) {
    if (count <= 0) return;
    auto* src = &cinfo->src[0];
    while (count > static_cast<long>(src->bytes_in_buffer)) {
        count -= static_cast<long>(src->bytes_in_buffer);
        Q7Jpeg_FillInputBuffer(cinfo);
    }
    src->next_input_byte += count;
    src->bytes_in_buffer -= static_cast<size_t>(count);
}

void Q7Jpeg_TermSource(j_decompress_ptr) {}

void Q7Jpeg_SetMemorySource(j_decompress_ptr cinfo, const uint8_t* data, size_t size) {
    auto* src = static_cast<Q7JpegSource*>(
        (*cinfo->mem->alloc_small)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, sizeof(Q7JpegSource)));
    src->pub.init_source = Q7Jpeg_InitSource;
    src->pub.fill_input_buffer = Q7Jpeg_FillInputBuffer;
    src->pub.skip_input_data = Q7Jpeg_SkipInputData;
    src->pub.resync_to_restart = jpeg_resync_to_restart;
    src->pub.term_source = Q7Jpeg_TermSource;
    src->pub.bytes_in_buffer = 0;
    src->pub.next_input_byte = nullptr;
    src->data = data;
    src->size = size;
    src->pos = 0;
    cinfo->src = &src->pub;
}

// Red and blue exchanged in every pixel of 3 or 4 bytes.
void SwapRedBlue(Bitmap* b, int components) {
    if (components != 3 && components != 4) return;
    size_t count = static_cast<size_t>(b->m_uWidth) * b->m_uHeight;
    for (size_t i = 0; i < count; ++i) {
        uint8_t* p = b->m_pPixels + i * components;
        uint8_t t = p[0];
        p[0] = p[2];
        p[2] = t;
    }
}

// The decode proper. No C++ object with a destructor lives in this frame, so
// the error exit may jump back here; the pixels already belong to the picture.
bool DecodeInto(Bitmap* b, const uint8_t* data, size_t size) {
    jpeg_decompress_struct cinfo;
    Q7JpegError err;
    std::memset(&cinfo, 0, sizeof cinfo);
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = Q7Jpeg_ErrorExit;
    err.pub.output_message = Q7Jpeg_OutputMessage;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    Q7Jpeg_SetMemorySource(&cinfo, data, size);
    jpeg_read_header(&cinfo, TRUE);
    // Decide before the library allocates: the picture cap, at least one bit
    // of data per 8 x 8 block (no coded block takes less), and a ceiling on
    // the library's own working memory (a progressive picture keeps all its
    // coefficients).
    uint64_t blocks = ((uint64_t{cinfo.image_width} + 7) / 8) * ((uint64_t{cinfo.image_height} + 7) / 8);
    if (Q7Bitmap_ByteSize(cinfo.image_width, cinfo.image_height, 8u * cinfo.num_components) == 0 ||
        blocks > uint64_t{size} * 8) {
        Q7_Log("JPEG: %ux%u no cabe en %u bytes", cinfo.image_width, cinfo.image_height, static_cast<unsigned>(size));
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    cinfo.mem->max_memory_to_use = kLibraryMemory;
    jpeg_start_decompress(&cinfo);
    int components = cinfo.output_components;
    if (!b->Create(cinfo.output_width, cinfo.output_height, 8u * components)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    size_t rowBytes = static_cast<size_t>(cinfo.output_width) * components;
    JSAMPARRAY row = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                                static_cast<JDIMENSION>(rowBytes), 1);
    while (cinfo.output_scanline < cinfo.output_height) {
        JDIMENSION line = cinfo.output_scanline;
        if (jpeg_read_scanlines(&cinfo, row, 1) != 1) break;
        std::memcpy(b->m_pPixels + rowBytes * line, row[0], rowBytes);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    SwapRedBlue(b, components);
    b->m_iFormat = components == 3 ? Q7FMT_BGR : Q7FMT_BGRA;
    return true;
}

}  // namespace

bool Bitmap::DecodeJPEG(const uint8_t* data, size_t size) {
    FreePixels();
    m_bCompressed = 0;
    if (!data) size = 0;
    return DecodeInto(this, data, size);
}

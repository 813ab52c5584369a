/*
 * Stores vertex and index data in GL buffer objects or client memory, and hands either to GL's
 * array and draw calls. A buffer goes through Create, then SetData or a MapBuffer and UnmapBuffer
 * pair, then SetClientArrays or Draw. ArrayPointer hides where the vertices live. All binds go
 * through BindCached, whose two cached names must match GL's real state, so Q7VB_ResetBindings has
 * to follow a change of context.
 */
#include "engine/gl/Q7VertexBuffer.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/app/Q7Config.h"
#include "engine/gl/Q7GLExt.h"
#include "engine/gl/Q7GLState.h"
#include "engine/gl/Q7GLTable.h"
#include "engine/app/Q7Globals.h"

namespace {

struct Layout {
    int stride;
    int posSize;
    int normal;  // offsets, -1 none
    int tex0, tex0Size;
    int tex1, tex1Size;
    int colour;
};

// Indexed by format number. In row 0 the position fills bytes 0 to 11, the normal starts at 16 and
// two texture floats at 32, making 40 bytes. The arrays skip bytes 12 to 15.
const Layout kLayouts[13] = {
    {40, 3, 16, 32, 2, -1, 0, -1},
    {48, 3, 16, 32, 2, 40, 2, -1},
    {32, 3, -1, 16, 2, 24, 2, -1},
    {40, 3, -1, 16, 2, 24, 4, -1},
    {28, 3, -1, 16, 2, -1, 0, 24},
    {44, 3, 16, 32, 2, -1, 0, 40},
    {24, 3, -1, 16, 2, -1, 0, -1},
    {16, 3, -1, -1, 0, -1, 0, -1},
    {16, 3, -1, -1, 0, -1, 0, -1},
    {16, 2, -1, 8, 2, -1, 0, -1},
    {20, 2, -1, 8, 2, -1, 0, 16},
    {12, 2, -1, -1, 0, -1, 0, 8},
    {72, 3, 16, 64, 2, -1, 0, -1},
};

unsigned g_uBoundArray = 0;
unsigned g_uBoundElements = 0;

// Skips the GL call when the name is already bound. A bind made elsewhere would leave the cache
// wrong.
void BindCached(unsigned target, unsigned name) {
    unsigned* cache = target == GL_ELEMENT_ARRAY_BUFFER_ARB ? &g_uBoundElements : &g_uBoundArray;
    if (*cache == name) return;
    *cache = name;
    glBindBufferARB(target, name);
}

}  // namespace

// Integer arithmetic: a pointer may not step off null.
const void* CQ7GpuBuffer::ArrayPointer(int offset) const {
    // For offset 32 this gives 32 while a buffer object holds the data, and 0x1020 for a block at
    // 0x1000.
    const uintptr_t base = m_uName != 0 ? 0 : reinterpret_cast<uintptr_t>(m_pData);
    return reinterpret_cast<const void*>(base + static_cast<uintptr_t>(offset));
}

bool Q7VB_UseBufferObjects() {
    return g_Config.UseARBVBO && g_bGL_ARB_vertex_buffer_object && glBindBufferARB;
}

void Q7VB_ResetBindings() {
    g_uBoundArray = 0;
    g_uBoundElements = 0;
}

int Q7VB_Stride(int format) {
    return (format >= 0 && format < 13) ? kLayouts[format].stride : 0;
}

int CQ7GpuBuffer::ObjectKind() const {
    return m_uTarget == GL_ELEMENT_ARRAY_BUFFER_ARB ? Q7IB_OBJECT : Q7VB_OBJECT;
}

// An object kind that gets no GL name becomes plain memory, which is kind 0 for both vertex and
// index buffers. A name from an earlier Create is kept.
void CQ7GpuBuffer::CreateCommon(int kind, int dynamic, int format) {
    if (kind == ObjectKind()) {
        if (Q7VB_UseBufferObjects() && m_uName == 0) glGenBuffersARB(1, &m_uName);
        if (m_uName == 0) kind = Q7VB_MEMORY;
    }
    m_iKind = kind;
    m_iDynamic = dynamic;
    m_iFormat = format;
}

void CQ7GpuBuffer::BindTarget() const { BindCached(m_uTarget, m_uName); }

// Reuses the block if it is large enough and of the same alignment. Otherwise the old block is
// freed first and its contents are lost. A size of 0 still asks for 1 byte.
void* CQ7GpuBuffer::OwnedBlock(int n, bool aligned) {
    size_t want = n > 0 ? static_cast<size_t>(n) : 1;
    if (m_pData && m_bOwnsMemory && want <= m_uCapacity && aligned == m_bAlignedBlock)
        return m_pData;
    FreeMemory();
    // aligned_alloc wants a multiple of the alignment, so 33 bytes become 64.
    size_t bytes = aligned ? (want + 31) / 32 * 32 : want;
    m_pData = aligned ? std::aligned_alloc(32, bytes) : std::malloc(bytes);
    m_uCapacity = m_pData ? bytes : 0;
    m_bAlignedBlock = aligned;
    m_bOwnsMemory = 1;
    return m_pData;
}

void CQ7GpuBuffer::FreeMemory() {
    if (m_bOwnsMemory) std::free(m_pData);
    m_pData = nullptr;
    m_uCapacity = 0;
}

void* CQ7GpuBuffer::MapBuffer(int n) {
    if (n < 0) return nullptr;
    void* block = nullptr;
    m_bMappedObject = false;
    const bool object = m_iKind == ObjectKind();
    if (object && m_uName != 0) {
        if (m_iDynamic) {
            BindTarget();
            // Passing null drops the old contents, so mapping need not wait for draws that still
            // use them.
            glBufferDataARB(m_uTarget, n, nullptr, GL_STREAM_DRAW_ARB);
            block = glMapBufferARB(m_uTarget, GL_WRITE_ONLY_ARB);
            m_bMappedObject = block != nullptr;
        }
        // Static buffers, and dynamic ones whose mapping failed, are filled here; the bytes reach
        // GL only in UnmapBuffer.
        if (!block) block = g_Scratch.Alloc(static_cast<size_t>(n));
    } else if (object || m_iKind == Q7VB_MEMORY) {
        // An object kind without a GL name also lands here, as before Create or after Release.
        block = OwnedBlock(n, false);
    } else if (m_iKind == Q7VB_ALIGNED && ObjectKind() == Q7VB_OBJECT) {
        block = OwnedBlock(n, true);
    } else {
        return nullptr;
    }
    m_pMapped = block;
    m_iSize = n;
    return block;
}

void CQ7GpuBuffer::UnmapBuffer() {
    if (m_iKind == ObjectKind() && m_uName != 0 && m_pMapped) {
        BindTarget();
        if (m_bMappedObject) {
            if (!glUnmapBufferARB(m_uTarget)) m_iSize = 0;  // store lost: refill next time
        } else {
            glBufferDataARB(m_uTarget, m_iSize, m_pMapped,
                            m_iDynamic ? GL_STREAM_DRAW_ARB : GL_STATIC_DRAW_ARB);
        }
    }
    m_bMappedObject = false;
    m_pMapped = nullptr;
}

void CQ7GpuBuffer::SetData(int n, const void* src) {
    if (n < 0) return;
    if (m_iKind == ObjectKind() && m_uName != 0) {
        BindTarget();
        glBufferDataARB(m_uTarget, n, src, m_iDynamic ? GL_STREAM_DRAW_ARB : GL_STATIC_DRAW_ARB);
        m_iSize = n;
        return;
    }
    void* block = MapBuffer(n);
    if (block && n > 0) std::memcpy(block, src, static_cast<size_t>(n));
    // The base version keeps m_iSize at n, whereas CQ7IndexBuffer's own sets it to 0.
    CQ7GpuBuffer::UnmapBuffer();
}

void CQ7GpuBuffer::ReleaseCommon(int defaultFormat) {
    FreeMemory();
    if (m_uName != 0) {
        if (Q7VB_UseBufferObjects()) {
            unsigned* cache = m_uTarget == GL_ELEMENT_ARRAY_BUFFER_ARB ? &g_uBoundElements : &g_uBoundArray;
            // GL unbinds a deleted buffer and may reuse its name, so a stale entry would suppress
            // a bind that is needed.
            if (*cache == m_uName) *cache = 0;
            glDeleteBuffersARB(1, &m_uName);
        }
        m_uName = 0;
    }
    m_pMapped = nullptr;
    count = 0;
    m_iFormat = defaultFormat;
}

CQ7VertexBuffer::CQ7VertexBuffer() : CQ7GpuBuffer(Q7VB_OBJECT, Q7VF_NONE, GL_ARRAY_BUFFER_ARB) {}

void CQ7VertexBuffer::Create(int kind, int dynamic, int format) { CreateCommon(kind, dynamic, format); }

void CQ7VertexBuffer::Release() { ReleaseCommon(Q7VF_NONE); }

void CQ7VertexBuffer::SetClientArrays() const {
    if (m_iFormat < 0 || m_iFormat >= 13) return;
    // Must precede the pointer calls, which record the buffer bound at that moment. A memory
    // buffer binds 0, so that its pointers count as addresses.
    if (Q7VB_UseBufferObjects()) BindCached(GL_ARRAY_BUFFER_ARB, m_uName);
    const Layout& l = kLayouts[m_iFormat];
    glVertexPointer(l.posSize, GL_FLOAT, l.stride, ArrayPointer(0));
    if (l.normal >= 0) {
        Q7GL_EnableNormalArray();
        glNormalPointer(GL_FLOAT, l.stride, ArrayPointer(l.normal));
    } else {
        Q7GL_DisableNormalArray();
    }
    if (l.tex1 >= 0) {
        Q7GL_EnableTexCoordArray(1);
        glTexCoordPointer(l.tex1Size, GL_FLOAT, l.stride, ArrayPointer(l.tex1));
    } else {
        Q7GL_DisableTexCoordArray(1);
    }
    if (l.tex0 >= 0) {
        Q7GL_EnableTexCoordArray(0);
        glTexCoordPointer(l.tex0Size, GL_FLOAT, l.stride, ArrayPointer(l.tex0));
    } else {
        Q7GL_DisableTexCoordArray(0);
    }
    if (l.colour >= 0) {
        Q7GL_EnableColorArray();
        glColorPointer(4, GL_UNSIGNED_BYTE, l.stride, ArrayPointer(l.colour));
    } else {
        Q7GL_DisableColorArray();
    }
    // No layout has a secondary colour, and an array left enabled would still be read by the draw.
    Q7GL_DisableSecondaryColorArray();
}

// Only sets the pointer, so SetClientArrays must have bound this buffer before. The four accepted
// formats all hold two texture floats, and client unit 0 is selected again at the end.
void CQ7VertexBuffer::SetTextrClientArray(int unit) const {
    if (m_iFormat != 0 && m_iFormat != 4 && m_iFormat != 6 && m_iFormat != 12) return;
    const Layout& l = kLayouts[m_iFormat];
    Q7GL_SetClientTexture(unit);
    glTexCoordPointer(2, GL_FLOAT, l.stride, ArrayPointer(l.tex0));
    Q7GL_SetClientTexture(0);
}

CQ7IndexBuffer::CQ7IndexBuffer() : CQ7GpuBuffer(Q7IB_OBJECT, 2, GL_ELEMENT_ARRAY_BUFFER_ARB) {}

void CQ7IndexBuffer::Create(int kind, int dynamic, int format) { CreateCommon(kind, dynamic, format); }

void CQ7IndexBuffer::Release() { ReleaseCommon(2); }

void CQ7IndexBuffer::Bind() const {
    if (m_iKind == Q7IB_OBJECT && m_uName != 0) BindTarget();
}

void CQ7IndexBuffer::Draw() const { DrawAs(GL_UNSIGNED_SHORT); }

void CQ7IndexBuffer::DrawAs(unsigned indexType) const {
    if (count <= 0) return;
    if (m_iKind == Q7IB_OBJECT && m_uName != 0) {
        Bind();
        // Null means offset 0 in the bound element buffer.
        Q7GL_Table().DrawElements(GL_TRIANGLES, count, indexType, nullptr);
    } else if (m_pData) {
        // With an element buffer still bound, GL would take m_pData as an offset into it.
        if (g_uBoundElements != 0 && Q7VB_UseBufferObjects()) BindCached(GL_ELEMENT_ARRAY_BUFFER_ARB, 0);
        Q7GL_Table().DrawElements(GL_TRIANGLES, count, indexType, m_pData);
    }
}

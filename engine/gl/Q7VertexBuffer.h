#pragma once
// Vertex and index buffers that live either in OpenGL buffer objects (when
// UseARBVBO is on and GL_ARB_vertex_buffer_object is present) or in client
// memory. Memory blocks are owned by the buffer (dynamic ones too: they are
// kept and reused between fills, so a buffer drawn again without a new fill
// still finds its bytes). A buffer object whose mapping fails is filled
// through an owned staging block instead.
#include <cstddef>
#include <cstdint>

// Vertex formats (see Q7VertexBuffer.cpp for the layout table).
enum {
    Q7VF_POS_NORMAL_TEX = 0,  // models and level maps, 40 bytes
    Q7VF_SCREEN_TEXT = 9,          // x, y, s, t; 16 bytes
    Q7VF_SCREEN_TEXT_COLOUR = 10,  // x, y, s, t, RGBA bytes; 20 bytes
    Q7VF_TANGENT_SPACE = 12,  // position, normal, tangent, binormal, uv; 72 bytes
    Q7VF_NONE = 13,
};

// Kinds: vertex buffer 0 memory, 1 memory aligned to 32, 2 buffer object;
// index buffer 0 memory, 1 buffer object.
enum { Q7VB_MEMORY = 0, Q7VB_ALIGNED = 1, Q7VB_OBJECT = 2, Q7IB_MEMORY = 0, Q7IB_OBJECT = 1 };

// Whether buffer objects are in use (setting and extension).
bool Q7VB_UseBufferObjects();
// Forgets the cached buffer bindings (after a context change).
void Q7VB_ResetBindings();
// Stride in bytes of a vertex format, 0 for none or unknown.
int Q7VB_Stride(int format);

class CQ7GpuBuffer {
public:
    CQ7GpuBuffer(int kind, int format, unsigned target)
        : m_iKind(kind), m_iFormat(format), m_uTarget(target) {}
    ~CQ7GpuBuffer() { FreeMemory(); }
    CQ7GpuBuffer(const CQ7GpuBuffer&) = delete;
    CQ7GpuBuffer& operator=(const CQ7GpuBuffer&) = delete;

    // n writable bytes; null for an unknown kind.
    void* MapBuffer(int n);
    void UnmapBuffer();
    void SetData(int n, const void* src);

    int Kind() const { return m_iKind; }
    int Dynamic() const { return m_iDynamic; }
    int Format() const { return m_iFormat; }
    unsigned Name() const { return m_uName; }
    const void* Data() const { return m_pData; }
    int Size() const { return m_iSize; }
    bool IsObject() const { return m_iKind == ObjectKind(); }
    // What GL's array calls take for a byte offset into the vertices: the
    // offset itself while a buffer object holds them, else its address.
    const void* ArrayPointer(int offset) const;

    int32_t count = 0;

protected:
    void CreateCommon(int kind, int dynamic, int format);
    void ReleaseCommon(int defaultFormat);
    void BindTarget() const;
    int ObjectKind() const;
    void* OwnedBlock(int n, bool aligned);
    void FreeMemory();

    int32_t m_iKind;
    int32_t m_iDynamic = 0;
    int32_t m_iFormat;
    unsigned m_uName = 0;
    unsigned m_uTarget;
    uint8_t m_bOwnsMemory = 1;
    void* m_pData = nullptr;
    void* m_pMapped = nullptr;
    int32_t m_iSize = 0;
    size_t m_uCapacity = 0;   // bytes of the owned block
    bool m_bAlignedBlock = false;
    bool m_bMappedObject = false;  // the mapping came from glMapBuffer
};

class CQ7VertexBuffer : public CQ7GpuBuffer {
public:
    CQ7VertexBuffer();
    ~CQ7VertexBuffer() { Release(); }

    void Create(int kind, int dynamic, int format);
    // Binds and sets exactly the client arrays of the format.
    void SetClientArrays() const;
    // Texture-coordinate array of `unit` from the format's coordinates.
    void SetTextrClientArray(int unit) const;
    void Release();
};

class CQ7IndexBuffer : public CQ7GpuBuffer {
public:
    CQ7IndexBuffer();
    ~CQ7IndexBuffer() { Release(); }

    void Create(int kind, int dynamic, int format);
    void UnmapBuffer() {
        CQ7GpuBuffer::UnmapBuffer();
        m_iSize = 0;
    }
    // Binds the element-array buffer (buffer objects only).
    void Bind() const;
    // glDrawElements of `count` 16-bit indices as triangles (nothing for 0).
    void Draw() const;
    // The same with indices of the given GL type (GL_UNSIGNED_SHORT or
    // GL_UNSIGNED_INT).
    void DrawAs(unsigned indexType) const;
    void Release();
};

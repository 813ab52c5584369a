/*
 * Decodes O3D bytes into records, going through the sections strictly in file order with one
 * shared reader. Q7O3D_Parse reads the header, then runs a helper per section until the requested
 * extent is reached or a status other than O3D_OK comes back. Vertices, faces and keys are not
 * copied but left as pointers into the source, to be decoded one record at a time by the
 * converters here. Face contents are checked separately, once the materials are known.
 */
#include "engine/scene/Q7O3D.h"

#include <cstring>

#include "engine/files/Q7ByteReader.h"
#include "engine/math/Q7Vec3.h"

// The file key is packed while the memory key has padding slots, so fields are read one by one.
// The time is a signed frame number scaled to seconds: frame 30 becomes about 1.0.
void CAnimKey::Set(const uint8_t* k) {
    time = static_cast<float>(static_cast<int32_t>(Q7Bytes_U32(k))) * kO3DFrameTime;
    tx = Q7Bytes_F32(k + 4);
    ty = Q7Bytes_F32(k + 8);
    tz = Q7Bytes_F32(k + 12);
    qx = Q7Bytes_F32(k + 16);
    qy = Q7Bytes_F32(k + 20);
    qz = Q7Bytes_F32(k + 24);
    qw = Q7Bytes_F32(k + 28);
    sx = Q7Bytes_F32(k + 32);
    sy = Q7Bytes_F32(k + 36);
    sz = Q7Bytes_F32(k + 40);
}

void Q7O3D_ConvertVertex(const uint8_t* p, Q7Vertex* out) {
    out->px = Q7Bytes_F32(p);
    out->py = Q7Bytes_F32(p + 4);
    out->pz = Q7Bytes_F32(p + 8);
    out->unused0 = 0.0f;
    // Offsets 20 and 16 are read in swapped order to exchange the normal's last two components;
    // the position keeps its axes. Bytes 24 to 35 of the record are not read.
    Vec3 n(Q7Bytes_F32(p + 12), Q7Bytes_F32(p + 20), Q7Bytes_F32(p + 16));
    n.Normalize();
    out->nx = n.x;
    out->ny = n.y;
    out->nz = n.z;
    out->unused1 = 0.0f;
    out->u = Q7Bytes_F32(p + 36);
    out->v = Q7Bytes_F32(p + 40);
}

namespace {

// The size must be at least 1, since size - 1 would wrap at zero. A 32-byte field with no zero
// byte yields its first 31 characters.
std::string FixedName(const uint8_t* p, size_t size) {
    size_t n = 0;
    while (n < size - 1 && p[n] != 0) ++n;  // the last byte is always a terminator
    return std::string(reinterpret_cast<const char*>(p), n);
}

// Pointer to count records of `record` bytes; null with a status on failure.
const uint8_t* TakeRecords(CQ7ByteReader& r, int32_t count, size_t record, Q7O3DStatus* st) {
    // Must come before the cast, which would turn -1 into a huge unsigned count.
    if (count < 0) {
        *st = O3D_BAD_COUNT;
        return nullptr;
    }
    size_t n = static_cast<size_t>(count);
    // Dividing avoids an overflow in count times record size. With 100 bytes left and 44-byte
    // records, 100 / 44 = 2, so a count of 3 is refused.
    if (n > r.Remaining() / record) {
        *st = O3D_TRUNCATED;
        return nullptr;
    }
    return r.Take(n * record);
}

Q7O3DStatus ReadObject(CQ7ByteReader& r, int32_t frames, Q7O3DObject* o) {
    const uint8_t* head = r.Take(kO3DObjectHeaderSize);
    if (!head) return O3D_TRUNCATED;
    o->name = FixedName(head, kO3DNameSize);
    o->flags = static_cast<int32_t>(Q7Bytes_U32(head + 56));
    o->vertexCount = static_cast<int32_t>(Q7Bytes_U32(head + 60));
    o->faceCount = static_cast<int32_t>(Q7Bytes_U32(head + 64));
    // The status carries the first failure past the remaining reads. Callers go by it and not by
    // the pointer, as a count of zero is valid.
    Q7O3DStatus st = O3D_OK;
    o->vertices = TakeRecords(r, o->vertexCount, kO3DVertexSize, &st);
    if (st == O3D_OK) o->faces = TakeRecords(r, o->faceCount, kO3DFaceSize, &st);
    if (st == O3D_OK) o->keys = TakeRecords(r, frames, kO3DKeySize, &st);
    return st;
}

Q7O3DStatus ReadMaterials(CQ7ByteReader& r, int32_t count, Q7O3DFile* out) {
    Q7O3DStatus st = O3D_OK;
    const uint8_t* p = TakeRecords(r, count, kO3DMaterialSize, &st);
    if (st != O3D_OK) return st;
    // Resized only after the records were found present, so a false count cannot cause a large
    // allocation.
    out->materials.resize(static_cast<size_t>(count));
    for (Q7O3DMaterial& m : out->materials) {
        for (int i = 0; i < 4; ++i) m.colour[i] = Q7Bytes_F32(p + 4 * i);
        m.texture = FixedName(p + 16, 32);
        p += kO3DMaterialSize;
    }
    return O3D_OK;
}

Q7O3DStatus ReadParents(CQ7ByteReader& r, Q7O3DFile* out) {
    size_t n = out->objects.size();
    if (n > r.Remaining() / 4) return O3D_TRUNCATED;
    out->parents.resize(n);
    for (int32_t& p : out->parents) {
        p = r.I32();
        // Only the range is checked, so a parent may stand later in the table than its child.
        if (p < -1 || p >= static_cast<int32_t>(n)) return O3D_BAD_INDEX;
    }
    return O3D_OK;
}

Q7O3DStatus ReadLinks(CQ7ByteReader& r, Q7O3DFile* out) {
    int32_t groups = r.I32();
    if (r.Failed()) return O3D_TRUNCATED;
    if (groups < 0) return O3D_BAD_COUNT;
    // Each group needs at least its own 4-byte member count, which bounds the number of groups
    // before the resize.
    if (static_cast<size_t>(groups) > r.Remaining() / 4) return O3D_TRUNCATED;
    out->links.resize(static_cast<size_t>(groups));
    for (auto& group : out->links) {
        int32_t members = r.I32();
        Q7O3DStatus st = O3D_OK;
        const uint8_t* p = TakeRecords(r, members, 4, &st);
        // A member count that could not be read is not a real value, so the reader's failure is
        // checked even when the records seemed fine.
        if (r.Failed() && st == O3D_OK) st = O3D_TRUNCATED;
        if (st != O3D_OK) return st;
        group.resize(static_cast<size_t>(members));
        for (Q7O3DLinkMember& m : group) {
            // Low byte first: bytes 02 01 give 0x0102 = 258.
            m.object = static_cast<uint16_t>(p[0] | p[1] << 8);
            m.vertex = static_cast<uint16_t>(p[2] | p[3] << 8);
            p += 4;
            // The object index is tested first because the second test uses it to look up the
            // vertex count.
            if (m.object >= out->objects.size() ||
                m.vertex >= out->objects[m.object].vertexCount)
                return O3D_BAD_INDEX;
        }
    }
    return O3D_OK;
}

}  // namespace

Q7O3DStatus Q7O3D_Parse(const uint8_t* data, size_t size, Q7O3DExtent extent, Q7O3DFile* out) {
    *out = Q7O3DFile();
    CQ7ByteReader r(data, size);
    const uint8_t* head = r.Take(kO3DHeaderSize);
    if (!head || std::memcmp(head, "O3D\0", 4) != 0) return O3D_BAD_MAGIC;
    out->version = static_cast<int32_t>(Q7Bytes_U32(head + 4));
    // Another version is reported with the same status as a wrong signature.
    if (out->version != 2) return O3D_BAD_MAGIC;
    int32_t objects = static_cast<int32_t>(Q7Bytes_U32(head + 8));
    out->flags = static_cast<int32_t>(Q7Bytes_U32(head + 12));
    int32_t materials = static_cast<int32_t>(Q7Bytes_U32(head + 16));
    out->frameCount = static_cast<int32_t>(Q7Bytes_U32(head + 20));
    if (objects < 0 || objects > kO3DMaxObjects || materials < 0 || out->frameCount < 0 ||
        out->frameCount > kO3DMaxFrames)
        return O3D_BAD_COUNT;
    // Even without objects, each frame is a key the file must have room for.
    if (static_cast<uint64_t>(out->frameCount) * kO3DKeySize > size) return O3D_TRUNCATED;
    out->objects.resize(static_cast<size_t>(objects));
    for (Q7O3DObject& o : out->objects) {
        Q7O3DStatus st = ReadObject(r, out->frameCount, &o);
        if (st != O3D_OK) return st;
    }
    // The extents are ordered like the sections, and stopping early leaves the later vectors
    // empty.
    if (extent == O3D_OBJECTS) return O3D_OK;
    Q7O3DStatus st = ReadMaterials(r, materials, out);
    if (st != O3D_OK || extent == O3D_MATERIALS) return st;
    // A section whose flag is clear takes no bytes, so reading it anyway would shift everything
    // behind it.
    if (out->flags & CPX_BONES) st = ReadParents(r, out);
    if (st != O3D_OK || extent == O3D_PARENTS) return st;
    if (out->flags & CPX_AUTOLINK) st = ReadLinks(r, out);
    return st;
}

// Needs a file parsed at least to the materials; with none loaded, every face fails. Indices
// compare as unsigned, so a stored -1 is refused too.
bool Q7O3D_CheckFaces(const Q7O3DFile& file) {
    const uint32_t materials = static_cast<uint32_t>(file.materials.size());
    for (const Q7O3DObject& o : file.objects) {
        const uint32_t verts = static_cast<uint32_t>(o.vertexCount);
        for (int32_t f = 0; f < o.faceCount; ++f) {
            const uint8_t* p = o.faces + static_cast<size_t>(f) * kO3DFaceSize;
            if (Q7Bytes_U32(p) >= verts || Q7Bytes_U32(p + 4) >= verts ||
                Q7Bytes_U32(p + 8) >= verts || Q7Bytes_U32(p + 24) >= materials)
                return false;
        }
    }
    return true;
}

#pragma once
// A HUD panel (kind 5): grey triangles drawn with a multiplicative blend,
// darkening the scene behind them, and a render list of its own pictures
// and texts drawn on top. Panels belong to their owners (often static
// objects), never to the list they are shown in.
#include <cstdint>
#include <vector>

#include "engine/scene/Q7RenderList.h"
#include "engine/scene/Q7RenderObject.h"

// A triangle corner in layout units; the low 8 bits of shade are the grey.
struct Q7MarcadorCorner {
    float x;
    float y;
    int shade;
};

class Marcador : public CRenderObject {
public:
    struct Vertex {
        float x, y;       // screen pixels
        uint32_t colour;  // bytes red, green, blue, alpha
    };

    Marcador();
    ~Marcador() override;

    void AddTriangle(const Q7MarcadorCorner* a, const Q7MarcadorCorner* b, const Q7MarcadorCorner* c);
    // Removes every triangle and deletes everything in the panel's list.
    void Clear();
    void Render() override;
    void Update() override {}
    int GetType() const override { return 5; }

    uint8_t m_bVisible = 1;
    std::vector<Vertex> m_Vertices;
    CRenderList m_List;
};

// Clays, their launcher and the shooter's sequence player.
#include "game/events/targets/clay/ClayObjects.h"

#include <cmath>
#include <cstdio>
#include <new>

#include "engine/scene/Q7Bitmap3D.h"
#include "engine/scene/Q7Complex2.h"
#include "engine/sound/VLMSound.h"
#include "platform/random.h"

namespace {

// Moves two clays across the range, shows them whole or breaking, and steps the shooter's model
// through his frame ranges. The pair's tick runs each clay's own tick first and can relaunch it in
// that same tick once it is inactive, so lane limits and life decide when the next launch comes. A
// hit swaps the model for the break sprite and shortens the life. Carga and Inicia must come
// before the ticks.
constexpr int kBreakFrames = 13;
constexpr int kBreakFlags = 768;
constexpr int kAnchorCentre = 64;
constexpr float kGravity = 0.15f;

}  // namespace

bool CPlato::Carga(CQ7Pack* archive) {
    model.Create("elPlato.o3d", archive);
    model.SetRotation(-1.43117f, 0.0f, 0.0f);
    Bitmap3DFrame frames[kBreakFrames + 1];
    char names[kBreakFrames][16];
    for (int i = 0; i < kBreakFrames; ++i) {
        std::snprintf(names[i], sizeof names[i], "Pla%04d.bmp", i);
        frames[i] = {names[i], archive, kBreakFlags};
    }
    // The null entry ends the list, which is why the array holds one more than kBreakFrames.
    frames[kBreakFrames] = {nullptr, nullptr, 0};
    pRotura = new (std::nothrow) CBitmap3D(128.0f, 128.0f, frames, kAnchorCentre, true);
    if (pRotura) pRotura->SetSpeed(1.0f);
    life = 0;
    inactive = 1;
    Oculta();
    return model.Model() && model.Model()->GetNumObjects() > 0;
}

void CPlato::Oculta() {
    if (pRotura) pRotura->SetVisible(0);
    if (CComplex2* m = model.Model()) m->m_bVisible = 0;
}

void CPlato::Lanza(float h, float s) {
    life = 200;
    if (pRotura) pRotura->SetVisible(0);
    x = -3000.0f;
    y = h;
    vx = 5.0f + static_cast<float>(platform::Rand() % 15);
    vy = 6.0f;
    z = side ? -2000.0f : 0.0f;
    vz = side ? s : -s;
    flying = 1;
    broken = 0;
    inactive = 0;
    fresh = 1;
    model.SetPosition(x, y, z);
    if (CComplex2* m = model.Model()) m->m_bVisible = 1;
}

void CPlato::Actualiza() {
    // The limits themselves still count as inside, so a launch at exactly z 0 or -2000 survives
    // its first tick. At the slowest random speed, 20, the 2000 units take 100 ticks, so an
    // unbroken clay leaves by z before its life of 200 runs out.
    if (life <= 0 || z > 0.0f || z < -2000.0f) {
        Oculta();
        inactive = 1;
    }
    if (inactive) return;
    if (broken) {
        if (pRotura) {
            pRotura->SetPos(x, y, z);
            pRotura->SetVisible(1);
        }
    } else {
        model.SetPosition(x, y, z);
    }
    --life;
    fresh = 0;
    vy -= kGravity;
    x += vx;
    y += vy;
    z += vz;
}

void CPlato::Rompe(int sound) {
    flying = 0;
    g_Sounds.PlaySound(sound, 0);
    if (pRotura) {
        pRotura->SetSpeed(1.0f);
        pRotura->SetFrame(0.0f);
    }
    if (CComplex2* m = model.Model()) m->m_bVisible = 0;
    life = 11;
    broken = 1;
}

void CPlato::Prediccion(float t, float* px, float* py, float* pz) const {
    *px = x + t * vx;
    *py = y + t * vy - kGravity * t;
    *pz = z + t * vz + (vz > 0.0f ? -32.0f : 32.0f);
}

void CParPlatos::LanzaAzar(CPlato& plato) {
    const float h = 440.0f + static_cast<float>(platform::Rand() % 400);
    const float s = 20.0f + static_cast<float>(platform::Rand() % 15);
    plato.Lanza(h, s);
}

void CParPlatos::Actualiza() {
    for (CPlato& p : platos) {
        p.Actualiza();
        if (!p.inactive || restantes <= 0 || retener) continue;
        --restantes;
        // Lanza reads side for the starting z and the direction, so it must be set before the
        // launch.
        p.side = siguienteLado;
        siguienteLado = siguienteLado ? 0 : 1;
        LanzaAzar(p);
    }
}

// Blanco needs both flags because a clay that flew out unhit keeps flying set. With lives 150 and
// 180 the first clay is chosen; equal lives give 0.
int CParPlatos::Objetivo() const {
    const bool a = platos[0].Blanco(), b = platos[1].Blanco();
    if (b && (!a || platos[1].life < platos[0].life)) return 1;
    return a ? 0 : -1;
}

void CSecuencia::Inicia(CComplex2* model) {
    tabla[0] = {kNUPA, 0.0f, 180.0f, 1.0f};
    tabla[1] = {kPSID, 180.0f, 190.0f, 1.0f};
    tabla[2] = {kACER, 190.0f, 180.0f, -1.0f};
    actual = -1;
    frame = 0.0f;
    modelo = model;
}

void CSecuencia::Selecciona(uint32_t code) {
    if (Actual() == code && !Terminada()) return;
    for (int i = 0; i < 3; ++i) {
        if (tabla[i].codigo != code) continue;
        actual = i;
        frame = tabla[i].inicio;
        return;
    }
}

void CSecuencia::Avanza() {
    if (actual < 0) return;
    const EntradaSecuencia& e = tabla[actual];
    // The end is tested by exact equality, so the steps must land on it: 180 to 190 by 1.0 does
    // after ten ticks. A finished entry keeps showing its last frame.
    if (frame != e.fin) frame += e.paso;
    if (modelo) modelo->SetFrame(frame);
}

bool CSecuencia::Terminada() const { return actual < 0 || frame == tabla[actual].fin; }

uint32_t CSecuencia::Actual() const { return actual < 0 ? 0 : tabla[actual].codigo; }

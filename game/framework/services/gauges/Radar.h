#pragma once
// The timing gauges: the radar, a small 3D dial whose needle sweeps round
// (a press counts as a hit while the needle is outside -5.16 .. -1.15 rad),
// and the two-player radar control that turns keyboard, joystick and mouse
// into per-tick action bits.

class CComplex2;

class CRadar {
public:
    // Needle "radar.o3d" and marker "radar_m.o3d" from "data.dat"; both join
    // the 3D list, which deletes them.
    CRadar();
    ~CRadar();
    CRadar(const CRadar&) = delete;
    CRadar& operator=(const CRadar&) = delete;

    void SetPosition(float x, float y, float z);
    void SetBaseAngle(float a);  // fmod(a, 6.2832)
    // fmod(a, 6.2832); the needle turns to angle + base, the marker to base.
    void SetAngle(float a);
    bool InHitArc() const;
    void Show(bool flag);

    float Angle() const { return m_fAngle; }
    float BaseAngle() const { return m_fBase; }

private:
    float m_fAngle = 0.0f;
    float m_fBase = 0.0f;
    CComplex2* m_pNeedle = nullptr;
    CComplex2* m_pMarker = nullptr;
};

// A radar counts a hit while its needle is in the hit arc; a null radar never.
bool Radar_InHitArc(const CRadar* radar);

// Action bits of a player's tick.
enum {
    RADAR_HIT = 1,     // start (mode 1) or a press inside the hit arc (mode 2)
    RADAR_MISS = 2,    // a press outside it (mode 2)
    RADAR_SECOND = 4,  // the second action
    RADAR_DIR_A = 8,   // the two direction actions
    RADAR_DIR_B = 0x10,
};

class CRadarControl {
public:
    struct Player {
        int actions = 0;  // this tick's bits, cleared by every Update
        int toggle = 0;   // bit 0 between a start press and a stop press (mode 1)
        CRadar* radar = nullptr;
    };

    CRadarControl() = default;
    ~CRadarControl() { Destroy(); }
    CRadarControl(const CRadarControl&) = delete;
    CRadarControl& operator=(const CRadarControl&) = delete;

    // Destroy, then two radars; needle step 0.1 per tick, sweep angle 0.
    void Create();
    // 0 idle, 1 key actions, 2 needle sweep (radars shown only in 2).
    void SetMode(int m);
    // Once per tick: both players' actions; mode 2 then turns the needles.
    void Update();
    void Destroy();
    // The power a good press adds: INC_TECLA_OK in modes 1 and 3,
    // INC_PULSA_VERDE in mode 2, else 0.
    float GetGain() const;

    float m_fSpeed = 0.1f;
    float m_fAngle = 0.0f;
    int m_iMode = 0;
    Player m_Players[2];
    bool m_bCreated = false;

private:
    void PollKeys(int p);
    void PollSweep(int p);
};

// Key code `code` of g_abTeclas is down (now, or in the previous tick);
// codes outside 0-255 are never down.
bool Key_Held(int code);
bool Key_WasHeld(int code);
bool Key_Pressed(int code);  // down now and not in the previous tick

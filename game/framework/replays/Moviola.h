#pragma once
// CMoviola: the replay control bar, a row of eight buttons under a cursor
// that the mouse moves, with a pause picture and a blinking "R". Its
// pictures and bitmaps live in the 2D overlay list (which deletes them).
// Update runs once per tick of a replay; the event then reads m_iAccion:
// the button acted on this tick (0-7), 7 also when a pause ends, 8 none.
class CQ7Image;
class CQ7Pack;
class CBitmap2D;

class CMoviola {
public:
    static constexpr int kNone = 8;
    static constexpr int kPause = 2;
    static constexpr int kResume = 7;

    // Reset, then "moviola.bmp", "pause.bmp", "cursor.bmp" and "r.bmp" of
    // the archive into the 2D list; cursor at (320, 440); hidden; R on.
    void Load(CQ7Pack* archive);
    // Forgets the pictures and bitmaps (the 2D list owns them); no button,
    // playing, blink counter 5.
    void Reset();
    // Shows or hides the bar; the first show creates the bitmaps. The pause
    // picture shows only while paused.
    void Show(bool visible);
    void Update();

    CQ7Image* m_pBarImage = nullptr;
    CQ7Image* m_pPauseImage = nullptr;
    CQ7Image* m_pCursorImage = nullptr;
    CQ7Image* m_pRImage = nullptr;
    CBitmap2D* m_pBar = nullptr;
    CBitmap2D* m_pPause = nullptr;
    CBitmap2D* m_pCursor = nullptr;
    CBitmap2D* m_pR = nullptr;
    bool m_bCreated = false;
    bool m_bVisible = false;
    bool m_bPlaying = true;
    bool m_bBlink = true;
    int m_iBlinkCount = 5;
    int m_iCursorX = 320;
    int m_iCursorY = 440;
    int m_iBoton = kNone;
    int m_iPrimerBoton = kNone;
    int m_iAccion = kNone;

private:
    void ShowPictures();
    void Blink();
};

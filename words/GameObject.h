// CGameObject: a thing with a centre, a size and a speed that moves in whole-pixel steps.
#pragma once

#include "core/Rect.h"

class CGameObject {
public:
    CGameObject();
    virtual ~CGameObject() = default;

    // Puts every field back to its initial value.
    void Init();

    // Centred on the position; an odd size loses a pixel, since both halves truncate.
    virtual RECT GetRect();
    virtual POINT GetPos();
    virtual void SetPos(POINT pt);
    virtual void SetPos(int x, int y);
    virtual void SetX(int x);
    virtual void SetY(int y);
    virtual void MoveBy(int dx, int dy);
    // The moves step by the speed truncated toward zero; y grows downwards, as on screen.
    virtual void MoveLeft();
    virtual void MoveRight();
    virtual void MoveUp();
    virtual void MoveDown();
    virtual void Step();
    virtual int GetWidth();
    virtual void SetWidth(int nWidth);
    virtual int GetHeight();
    virtual void SetHeight(int nHeight);

protected:
    POINT m_ptPos;
    int m_nWidth;
    int m_nHeight;
    double m_dValue;
    double m_dSpeedX;
    double m_dSpeedY;
    int m_nValue;
};

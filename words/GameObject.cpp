// CGameObject's position, size and moves.
#include "words/GameObject.h"

namespace {
constexpr int kInitialSize = 10;
constexpr double kInitialValue = 100.0;
constexpr double kInitialSpeed = 1.0;

// Truncation toward zero, as a C cast does: 1.9 steps by 1 and -1.9 by -1.
int WholeSteps(double dSpeed)
{
    return static_cast<int>(dSpeed);
}
} // namespace

CGameObject::CGameObject()
{
    Init();
}

void CGameObject::Init()
{
    m_ptPos = POINT{0, 0};
    m_nWidth = kInitialSize;
    m_nHeight = kInitialSize;
    m_dValue = kInitialValue;
    m_dSpeedX = kInitialSpeed;
    m_dSpeedY = kInitialSpeed;
    m_nValue = 0;
}

RECT CGameObject::GetRect()
{
    const int nHalfWidth = m_nWidth / 2;
    const int nHalfHeight = m_nHeight / 2;
    RECT rc;
    SetRect(&rc, m_ptPos.x - nHalfWidth, m_ptPos.y - nHalfHeight, m_ptPos.x + nHalfWidth, m_ptPos.y + nHalfHeight);
    return rc;
}

POINT CGameObject::GetPos() { return m_ptPos; }
void CGameObject::SetPos(POINT pt) { m_ptPos = pt; }
void CGameObject::SetPos(int x, int y) { m_ptPos = POINT{x, y}; }
void CGameObject::SetX(int x) { m_ptPos.x = x; }
void CGameObject::SetY(int y) { m_ptPos.y = y; }

void CGameObject::MoveBy(int dx, int dy)
{
    m_ptPos.x += dx;
    m_ptPos.y += dy;
}

void CGameObject::MoveLeft() { m_ptPos.x -= WholeSteps(m_dSpeedX); }
void CGameObject::MoveRight() { m_ptPos.x += WholeSteps(m_dSpeedX); }
void CGameObject::MoveUp() { m_ptPos.y -= WholeSteps(m_dSpeedY); }
void CGameObject::MoveDown() { m_ptPos.y += WholeSteps(m_dSpeedY); }

void CGameObject::Step()
{
    m_ptPos.y += WholeSteps(m_dSpeedY);
    m_ptPos.x += WholeSteps(m_dSpeedX);
}

int CGameObject::GetWidth() { return m_nWidth; }
void CGameObject::SetWidth(int nWidth) { m_nWidth = nWidth; }
int CGameObject::GetHeight() { return m_nHeight; }
void CGameObject::SetHeight(int nHeight) { m_nHeight = nHeight; }

// CClickEvent: one queued double-click, in client pixels of the main dialog.
#pragma once

class CClickEvent {
public:
    CClickEvent() = default;
    CClickEvent(int x, int y) : m_x(x), m_y(y) {}
    virtual ~CClickEvent() = default;

    int m_x = 0;
    int m_y = 0;
};

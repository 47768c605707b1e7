// The X side of the test session, kept here so that Xlib's macros stay away from GoogleTest.
#include "tests/support/XSession.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace xsession {

namespace {
// A window that has just gone is no reason to end the test process, which Xlib's default handler does.
int IgnoreXError(Display*, XErrorEvent*)
{
    return 0;
}
} // namespace

CXServer::CXServer(const std::string& screen)
{
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe");
    m_pServer = std::make_unique<CChildProcess>(
        std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", screen,
            "-nolisten", "tcp", "-noreset"},
        std::vector<std::string>{}, -1, fds[1]);
    close(fds[1]);
    std::string number;
    pollfd pfd{fds[0], POLLIN, 0};
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    while (number.find('\n') == std::string::npos && Clock::now() < deadline && poll(&pfd, 1, 100) >= 0) {
        char ch;
        if ((pfd.revents & (POLLIN | POLLHUP)) && read(fds[0], &ch, 1) == 1)
            number += ch;
        else if (pfd.revents & POLLHUP)
            break;
    }
    close(fds[0]);
    if (number.find('\n') == std::string::npos)
        throw std::runtime_error("Xvfb did not start");
    m_strDisplay.assign(1, ':').append(number, 0, number.find('\n'));
    XSetErrorHandler(IgnoreXError);
    m_pDisplay = XOpenDisplay(m_strDisplay.c_str());
    if (!m_pDisplay)
        throw std::runtime_error("cannot open " + m_strDisplay);
}

CXServer::~CXServer()
{
    if (m_pDisplay)
        XCloseDisplay(m_pDisplay);
    m_pServer->Terminate();
    m_pServer->WaitForExit(std::chrono::seconds(5));
}

std::set<CXServer::XWindow> CXServer::ViewableWindows(pid_t pid) const
{
    std::set<XWindow> windows;
    Window root = DefaultRootWindow(m_pDisplay);
    Window parent;
    Window* pChildren = nullptr;
    unsigned int nChildren = 0;
    if (!XQueryTree(m_pDisplay, root, &root, &parent, &pChildren, &nChildren))
        return windows;
    for (unsigned int i = 0; i < nChildren; ++i) {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(m_pDisplay, pChildren[i], &attributes) || attributes.map_state != IsViewable)
            continue;
        if (pid == 0 || GetCardinal(pChildren[i], "_NET_WM_PID") == static_cast<long>(pid))
            windows.insert(pChildren[i]);
    }
    if (pChildren)
        XFree(pChildren);
    return windows;
}

std::string CXServer::GetTitle(XWindow window) const
{
    Atom type;
    int format;
    unsigned long nItems, nAfter;
    unsigned char* pData = nullptr;
    std::string title;
    if (XGetWindowProperty(m_pDisplay, window, XInternAtom(m_pDisplay, "_NET_WM_NAME", False), 0, 1024, False,
            XInternAtom(m_pDisplay, "UTF8_STRING", False), &type, &format, &nItems, &nAfter, &pData) == Success &&
        pData) {
        title.assign(reinterpret_cast<char*>(pData), nItems);
        XFree(pData);
    }
    return title;
}

std::pair<int, int> CXServer::GetPointer() const
{
    Window root, child;
    int x = 0, y = 0, nWindowX, nWindowY;
    unsigned int nMask;
    XQueryPointer(m_pDisplay, DefaultRootWindow(m_pDisplay), &root, &child, &x, &y, &nWindowX, &nWindowY, &nMask);
    return {x, y};
}

void CXServer::MovePointer(int x, int y) const
{
    if (GetPointer() == std::pair{x, y})
        return;
    XTestFakeMotionEvent(m_pDisplay, -1, x, y, CurrentTime);
    XSync(m_pDisplay, False);
}

void CXServer::ClickButton(unsigned int nButton) const
{
    XTestFakeButtonEvent(m_pDisplay, nButton, True, CurrentTime);
    XTestFakeButtonEvent(m_pDisplay, nButton, False, CurrentTime);
    XSync(m_pDisplay, False);
}

std::pair<std::string, std::string> CXServer::GetClass(XWindow window) const
{
    XClassHint hint{};
    std::pair<std::string, std::string> names;
    if (XGetClassHint(m_pDisplay, window, &hint)) {
        names = {hint.res_name ? hint.res_name : "", hint.res_class ? hint.res_class : ""};
        XFree(hint.res_name);
        XFree(hint.res_class);
    }
    return names;
}

std::string CXServer::GetClientLeaderName(XWindow window) const
{
    Atom type;
    int format;
    unsigned long nItems, nAfter;
    unsigned char* pData = nullptr;
    XWindow leader = 0;
    if (XGetWindowProperty(m_pDisplay, window, XInternAtom(m_pDisplay, "WM_CLIENT_LEADER", False), 0, 1, False,
            XA_WINDOW, &type, &format, &nItems, &nAfter, &pData) == Success &&
        pData) {
        if (nItems == 1)
            leader = *reinterpret_cast<XWindow*>(pData);
        XFree(pData);
    }
    char* pszName = nullptr;
    std::string name;
    if (leader && XFetchName(m_pDisplay, leader, &pszName) && pszName) {
        name = pszName;
        XFree(pszName);
    }
    return name;
}

std::vector<std::pair<long, long>> CXServer::GetIconSizes(XWindow window) const
{
    Atom type;
    int format;
    unsigned long nItems, nAfter;
    unsigned char* pData = nullptr;
    std::vector<std::pair<long, long>> sizes;
    if (XGetWindowProperty(m_pDisplay, window, XInternAtom(m_pDisplay, "_NET_WM_ICON", False), 0, 1L << 24, False,
            XA_CARDINAL, &type, &format, &nItems, &nAfter, &pData) == Success &&
        pData) {
        // Each picture is its width and height, then width x height pixels.
        const long* pValues = reinterpret_cast<const long*>(pData);
        for (unsigned long i = 0; i + 2 <= nItems;) {
            const long width = pValues[i];
            const long height = pValues[i + 1];
            if (width <= 0 || height <= 0)
                break;
            sizes.emplace_back(width, height);
            i += 2 + static_cast<unsigned long>(width * height);
        }
        XFree(pData);
    }
    return sizes;
}

RECT CXServer::GetScreenRect(XWindow window) const
{
    XWindowAttributes attributes;
    int x = 0;
    int y = 0;
    Window child;
    if (!XGetWindowAttributes(m_pDisplay, window, &attributes) ||
        !XTranslateCoordinates(m_pDisplay, window, DefaultRootWindow(m_pDisplay), 0, 0, &x, &y, &child))
        return RECT{};
    return RECT{x, y, x + attributes.width, y + attributes.height};
}

void CXServer::SendCloseBox(XWindow window) const
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(m_pDisplay, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(m_pDisplay, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(m_pDisplay, window, False, NoEventMask, &event);
    XFlush(m_pDisplay);
}

std::optional<std::string> CXServer::GetSelectionText(const char* pszSelection, std::chrono::milliseconds timeout) const
{
    const Atom selection = XInternAtom(m_pDisplay, pszSelection, False);
    const Atom utf8 = XInternAtom(m_pDisplay, "UTF8_STRING", False);
    const Atom property = XInternAtom(m_pDisplay, "TWINFLIP_TEST_SELECTION", False);
    // The owner answers by writing the text on a window of the asker's.
    const Window requestor = XCreateSimpleWindow(m_pDisplay, DefaultRootWindow(m_pDisplay), 0, 0, 1, 1, 0, 0, 0);
    XConvertSelection(m_pDisplay, selection, utf8, property, requestor, CurrentTime);
    XFlush(m_pDisplay);
    std::optional<std::string> text;
    bool bAnswered = false;
    WaitFor([&] {
        XEvent event;
        while (!bAnswered && XCheckTypedEvent(m_pDisplay, SelectionNotify, &event)) {
            // An answer to an earlier request that timed out is for a window gone since.
            if (event.xselection.requestor != requestor)
                continue;
            bAnswered = true;
            if (event.xselection.property == None)
                break;
            Atom type;
            int format;
            unsigned long nItems, nAfter;
            unsigned char* pData = nullptr;
            if (XGetWindowProperty(m_pDisplay, requestor, property, 0, 1L << 20, True, AnyPropertyType, &type, &format,
                    &nItems, &nAfter, &pData) == Success &&
                pData) {
                if (format == 8)
                    text.emplace(reinterpret_cast<char*>(pData), nItems);
                XFree(pData);
            }
        }
        return bAnswered;
    }, timeout, std::chrono::milliseconds(5));
    XDestroyWindow(m_pDisplay, requestor);
    XFlush(m_pDisplay);
    return text;
}

bool CXServer::PasteText(const std::string& text, std::chrono::milliseconds timeout) const
{
    const Atom clipboard = XInternAtom(m_pDisplay, "CLIPBOARD", False);
    const Atom utf8 = XInternAtom(m_pDisplay, "UTF8_STRING", False);
    const Atom targets = XInternAtom(m_pDisplay, "TARGETS", False);
    const Atom textAtom = XInternAtom(m_pDisplay, "TEXT", False);
    const Window owner = XCreateSimpleWindow(m_pDisplay, DefaultRootWindow(m_pDisplay), 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner(m_pDisplay, clipboard, owner, CurrentTime);
    XFlush(m_pDisplay);
    bool bGiven = false;
    if (XGetSelectionOwner(m_pDisplay, clipboard) == owner && Xdotool({"key", "ctrl+v"})) {
        WaitFor([&] {
            XEvent event;
            while (!bGiven && XCheckTypedWindowEvent(m_pDisplay, owner, SelectionRequest, &event)) {
                const XSelectionRequestEvent& request = event.xselectionrequest;
                XEvent answer{};
                answer.xselection.type = SelectionNotify;
                answer.xselection.requestor = request.requestor;
                answer.xselection.selection = request.selection;
                answer.xselection.target = request.target;
                answer.xselection.time = request.time;
                // Clients of old name no property: the target stands in.
                answer.xselection.property = request.property != None ? request.property : request.target;
                if (request.target == targets) {
                    const Atom offered[] = {targets, utf8, XA_STRING, textAtom};
                    XChangeProperty(m_pDisplay, request.requestor, answer.xselection.property, XA_ATOM, 32,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(offered), 4);
                } else if (request.target == utf8 || request.target == XA_STRING || request.target == textAtom) {
                    XChangeProperty(m_pDisplay, request.requestor, answer.xselection.property,
                        request.target == XA_STRING ? XA_STRING : utf8, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
                    bGiven = true;
                } else {
                    answer.xselection.property = None;
                }
                XSendEvent(m_pDisplay, request.requestor, False, NoEventMask, &answer);
                XFlush(m_pDisplay);
            }
            return bGiven;
        }, timeout, std::chrono::milliseconds(5));
    }
    // The clipboard goes with the window: a late request finds no owner and no text.
    XDestroyWindow(m_pDisplay, owner);
    XFlush(m_pDisplay);
    return bGiven;
}

unsigned long CXServer::GetPixel(int x, int y) const
{
    XImage* pImage = XGetImage(m_pDisplay, DefaultRootWindow(m_pDisplay), x, y, 1, 1, AllPlanes, ZPixmap);
    if (!pImage)
        return 0xFFFFFFFF;
    const unsigned long pixel = XGetPixel(pImage, 0, 0) & 0xFFFFFF;
    XDestroyImage(pImage);
    return pixel;
}

std::vector<unsigned long> CXServer::GetPixels(int x, int y, int nWidth, int nHeight) const
{
    std::vector<unsigned long> pixels;
    XImage* pImage = XGetImage(m_pDisplay, DefaultRootWindow(m_pDisplay), x, y, static_cast<unsigned>(nWidth),
        static_cast<unsigned>(nHeight), AllPlanes, ZPixmap);
    if (!pImage)
        return pixels;
    pixels.reserve(static_cast<std::size_t>(nWidth) * static_cast<std::size_t>(nHeight));
    for (int row = 0; row < nHeight; ++row) {
        for (int column = 0; column < nWidth; ++column)
            pixels.push_back(XGetPixel(pImage, column, row) & 0xFFFFFF);
    }
    XDestroyImage(pImage);
    return pixels;
}

long CXServer::GetCardinal(XWindow window, const char* pszProperty) const
{
    Atom type;
    int format;
    unsigned long nItems, nAfter;
    unsigned char* pData = nullptr;
    long value = -1;
    if (XGetWindowProperty(m_pDisplay, window, XInternAtom(m_pDisplay, pszProperty, False), 0, 1, False, XA_CARDINAL,
            &type, &format, &nItems, &nAfter, &pData) == Success &&
        pData) {
        if (nItems == 1)
            value = *reinterpret_cast<long*>(pData);
        XFree(pData);
    }
    return value;
}

} // namespace xsession

// A file whose reads wait at a gate the test opens, as a read from a slow or hung mount waits in
// the kernel; for the load's tests without a file system of their own.
#pragma once

#include "core/File.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

// Threads: the load's thread reads; the test opens the gate and asks whether a read waits.
class CReadGate {
public:
    // Opens first, so that no reader is left waiting on a gate that goes.
    ~CReadGate() { Open(); }

    void Open()
    {
        {
            std::lock_guard lock(m_mutex);
            m_bOpen = true;
        }
        m_cv.notify_all();
    }

    bool WaitUntilReading(std::chrono::milliseconds timeout)
    {
        std::unique_lock lock(m_mutex);
        return m_cv.wait_for(lock, timeout, [this] { return m_nReading > 0; });
    }

    void Pass()
    {
        std::unique_lock lock(m_mutex);
        ++m_nReading;
        m_cv.notify_all();
        m_cv.wait(lock, [this] { return m_bOpen; });
        --m_nReading;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_bOpen = false;
    int m_nReading = 0;
};

class CGatedFile : public CStdioFile {
public:
    // The gate must outlast every read.
    explicit CGatedFile(std::shared_ptr<CReadGate> pGate) : m_pGate(std::move(pGate)) {}

protected:
    ssize_t ReadRaw(void* pBuffer, std::size_t nCount) override
    {
        m_pGate->Pass();
        return CStdioFile::ReadRaw(pBuffer, nCount);
    }

private:
    std::shared_ptr<CReadGate> m_pGate;
};

#pragma once
// Work done beside the event loop (the title picture read from the disc, the word index built)
// on a thread that Qt starts and owns. A thread the C++ library starts (std::async) becomes
// one Qt adopts when it uses Qt's classes, and the MinGW build of Qt tears such a thread's data
// down wrongly when it ends: the Windows catalogue crashed at its start, in the end of the
// thread that had read the title picture.
#include <QThread>

#include <future>
#include <memory>
#include <type_traits>

namespace platform {

// The result of work running on a thread of its own, or what it threw. As a future of
// std::async, its end waits for the work, so nothing the work uses is gone before it is done.
template <typename Result> class BackgroundWork {
public:
    BackgroundWork() = default;
    template <typename Work> explicit BackgroundWork(Work work)
    {
        auto task = std::make_shared<std::packaged_task<Result()>>(std::move(work));
        m_result = task->get_future();
        m_thread.reset(QThread::create([task] { (*task)(); }));
        m_thread->start();
    }
    BackgroundWork(BackgroundWork &&) = default;
    BackgroundWork &operator=(BackgroundWork &&other)
    {
        finish();
        m_result = std::move(other.m_result);
        m_thread = std::move(other.m_thread);
        return *this;
    }
    ~BackgroundWork() { finish(); }

    bool valid() const { return m_result.valid(); }
    Result get() { return m_result.get(); }

private:
    void finish()
    {
        if (m_thread)
            m_thread->wait();
    }
    std::future<Result> m_result;
    std::unique_ptr<QThread> m_thread;
};

template <typename Work> BackgroundWork<std::invoke_result_t<Work>> inBackground(Work work)
{
    return BackgroundWork<std::invoke_result_t<Work>>(std::move(work));
}

} // namespace platform

#pragma once
// Work done beside the event loop (the title picture read from the disc, the word index built)
// on a thread that Qt starts and owns. A thread the C++ library starts (std::async) becomes
// one Qt adopts when it uses Qt's classes, and the MinGW build of Qt tears such a thread's data
// down wrongly when it ends: the Windows catalogue crashed at its start, in the end of the
// thread that had read the title picture.
#include <QThread>

#include <functional>
#include <future>
#include <memory>
#include <type_traits>

namespace platform {

// Runs work on a thread of its own and hands back its result, or what it threw. The future's
// end does not wait for the thread, which ends by itself when the work is done.
template <typename Work> std::future<std::invoke_result_t<Work>> inBackground(Work work)
{
    using Result = std::invoke_result_t<Work>;
    auto task = std::make_shared<std::packaged_task<Result()>>(std::move(work));
    std::future<Result> result = task->get_future();
    QThread *thread = QThread::create([task] { (*task)(); });
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
    return result;
}

} // namespace platform

// Two pieces of work on two cores at once.
#pragma once

#include <exception>
#include <system_error>
#include <thread>

namespace dtm {

// Runs first() on a second thread, when the machine has a second core and a
// thread can be had (otherwise here, before second()), and second() here.
// Both have ended when this returns; an exception from either is passed on.
// The two must share only what they read.
template <class First, class Second> void onTwoCores(First first, Second second)
{
    if (std::thread::hardware_concurrency() < 2) {
        first();
        second();
        return;
    }
    std::exception_ptr failed;
    {
        std::thread thread;
        try {
            thread = std::thread([&] {
                try {
                    first();
                } catch (...) {
                    failed = std::current_exception();
                }
            });
        } catch (const std::system_error&) {
            first();
        }
        struct Joined {
            std::thread& thread;
            ~Joined()
            {
                if (thread.joinable())
                    thread.join();
            }
        } joined{thread};
        second();
    }
    if (failed)
        std::rethrow_exception(failed);
}

} // namespace dtm

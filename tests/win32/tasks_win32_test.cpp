// The scheduled-task calls against the real Task Scheduler (Wine's) from each kind of
// thread that makes them: the interface thread, already in a single-threaded apartment, and
// a worker in none. Each call leaves the thread in the apartment it found it in.
#include <gtest/gtest.h>

#include <windows.h>

#include <objbase.h>

#include <thread>

#include "platform/tasks.h"

namespace {

constexpr const char16_t* kProxy = u"\\Microsoft\\Windows\\Autochk\\Proxy";

// The thread's apartment as CoGetApartmentType reports it. A thread in none reads as in the
// process's implicit multithreaded apartment while one exists, and as not initialized else.
struct Apartment {
    HRESULT result = E_FAIL;
    APTTYPE type = APTTYPE_CURRENT;
    APTTYPEQUALIFIER qualifier = APTTYPEQUALIFIER_NONE;
    bool operator==(const Apartment&) const = default;
};

Apartment CurrentApartment() {
    Apartment apartment;
    apartment.result = CoGetApartmentType(&apartment.type, &apartment.qualifier);
    return apartment;
}

TEST(TasksWin32, EachCallWorksFromAnyThreadAndLeavesItsApartmentAsFound) {
    struct Case {
        const char* name;
        bool enter;
        DWORD model;
    };
    for (const Case& row : {
             Case{"no apartment", false, 0},
             Case{"single-threaded", true, COINIT_APARTMENTTHREADED},
             Case{"multithreaded", true, COINIT_MULTITHREADED},
         }) {
        HRESULT read = E_FAIL;
        HRESULT changed = E_FAIL;
        bool enabled = true;
        Apartment before;
        Apartment after;
        std::thread([&] {
            const bool entered = row.enter && SUCCEEDED(CoInitializeEx(nullptr, row.model));
            before = CurrentApartment();
            read = static_cast<HRESULT>(platform::ScheduledTaskEnabled(kProxy, enabled).Code());
            // The state it has, so that the machine is left as it was.
            changed =
                static_cast<HRESULT>(platform::ScheduledTaskSetEnabled(kProxy, enabled).Code());
            after = CurrentApartment();
            if (entered)
                CoUninitialize();
        }).join();
        EXPECT_EQ(read, S_OK) << row.name;
        EXPECT_FALSE(enabled) << row.name;
        EXPECT_EQ(changed, S_OK) << row.name;
        EXPECT_EQ(before.result == S_OK && before.qualifier == APTTYPEQUALIFIER_NONE, row.enter)
            << row.name;
        EXPECT_TRUE(after == before) << row.name << ": " << std::hex << after.result << " type "
                                     << after.type << " qualifier " << after.qualifier;
    }
}

}  // namespace

/*
 * Exercises Notification, an ordered list of callbacks that Raise calls with its arguments.
 * Listeners write their name and value into a shared list, so a test can compare the exact calls.
 * Entries are matched by object and method together, or by function pointer.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Notification.h"
#include "tests/support/EngineTest.h"

namespace pulsereel {
namespace {

using ::testing::ElementsAre;

struct Listener {
    std::vector<std::string>* calls;
    std::string name;
    // Needed only by RemoveSelf, which dereferences it; listeners built without it must not be
    // added with that method.
    Notification<int>* source = nullptr;
    void OnValue(int v) { calls->push_back(name + std::to_string(v)); }
    void OnOther(int v) { calls->push_back(name + "other" + std::to_string(v)); }
    void RemoveSelf(int v) {
        calls->push_back(name + "once" + std::to_string(v));
        source->Remove(this, &Listener::RemoveSelf);
    }
};

TEST(Notification, AddAppendsDuplicatesAndRaisingKeepsOrder) {
    std::vector<std::string> calls;
    Listener a{&calls, "a"}, b{&calls, "b"};
    Notification<int> n;
    n.Raise(0);  // empty: nothing happens
    n.Add(&a, &Listener::OnValue);
    n.Add(&b, &Listener::OnValue);
    n.Add(&a, &Listener::OnValue);
    n.Raise(1);
    EXPECT_THAT(calls, ElementsAre("a1", "b1", "a1"));
}

TEST(Notification, RemoveTakesTheLastEqualEntryOrNothing) {
    std::vector<std::string> calls;
    Listener a{&calls, "a"}, b{&calls, "b"};
    Notification<int> n;
    n.Add(&a, &Listener::OnValue);
    n.Add(&b, &Listener::OnValue);
    n.Add(&a, &Listener::OnValue);
    n.Add(&b, &Listener::OnValue);
    // The list is a, b, a, b. Taking the last a leaves a, b, b; taking the first would leave b, a,
    // b and change the calls below.
    n.Remove(&a, &Listener::OnValue);
    n.Remove(&a, &Listener::OnOther);  // same object, other operation: nothing
    n.Remove(&b, &Listener::OnOther);  // never added: nothing
    n.Raise(2);
    EXPECT_THAT(calls, ElementsAre("a2", "b2", "b2"));
    EXPECT_EQ(n.Count(), 3u);
}

TEST(Notification, RaisingCallsTheEntriesPresentWhenItBeganSoAHandlerMayRemoveItself) {
    std::vector<std::string> calls;
    Notification<int> n;
    Listener once{&calls, "x", &n}, after{&calls, "y", &n};
    // RemoveSelf shrinks the list while it is being raised, and the entry after it must still be
    // called, not skipped.
    n.Add(&once, &Listener::RemoveSelf);
    n.Add(&after, &Listener::OnValue);
    n.Add(std::function<void(int)>([&](int v) {
        n.Remove(&after, &Listener::OnValue);  // already in the running raise: still called this time
        n.Add(&after, &Listener::OnOther);    // added during the raise: not called this time
        calls.push_back("lambda" + std::to_string(v));
    }));
    n.Raise(3);
    EXPECT_THAT(calls, ElementsAre("xonce3", "y3", "lambda3"));
    calls.clear();
    // Now the list is the lambda, then y's OnOther. The lambda adds OnOther once more during this
    // raise, but that entry waits for the next one, so yother4 appears once.
    n.Raise(4);
    EXPECT_THAT(calls, ElementsAre("lambda4", "yother4"));
}

TEST(Notification, PlainFunctionsHaveIdentityToo) {
    // Static because a static member function of a local struct cannot use the test's ordinary
    // local variables.
    static int hits = 0;
    struct F {
        static void Hit() { ++hits; }
    };
    Notification<> n;
    n.Add(&F::Hit);
    n.Add(&F::Hit);
    n.Remove(&F::Hit);
    n.Raise();
    EXPECT_EQ(hits, 1);
}

class NotificationOnObjects : public test::EngineTest {};

TEST_F(NotificationOnObjects, EntryOfADestroyedComponentIsSkipped) {
    struct Receiver : Behaviour {
        int hits = 0;
        void Hit() { ++hits; }
    };
    auto receiver = GameObject::Create("r")->AddComponent<Receiver>();
    Notification<> n;
    // The entry is made from a raw pointer, yet raising after the component is destroyed skips the
    // entry and removes it.
    n.Add(receiver.Get(), &Receiver::Hit);
    n.Raise();
    EXPECT_EQ(receiver->hits, 1);
    DestroyImmediate(receiver);
    n.Raise();  // must not touch freed memory
    EXPECT_EQ(n.Count(), 0u);  // and the dead entry is gone
}

}  // namespace
}  // namespace pulsereel

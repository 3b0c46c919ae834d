/*
 * Sends named messages to objects through engine.hostMessages() and checks where they land. Send
 * takes an object name, an operation name and a text argument, and only queues; the next RunFrame
 * finds the active object and calls the matching method on its Inbox components. Inbox records
 * what it got and on which thread, and unmatched messages end up in the log.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/ComponentType.h"
#include "engine/core/Engine.h"
#include "tests/support/EngineTest.h"

namespace pulsereel {
namespace {

class Inbox : public Behaviour {
public:
    std::vector<std::string> received;
    std::thread::id deliveredOn;

    void Take(const std::string& argument) {
        received.push_back(argument);
        deliveredOn = std::this_thread::get_id();
    }
    void Ping() { received.push_back("ping"); }

    // Binds operation names to methods; an operation without a receiver here is logged and
    // dropped. Ping shows that a method may take no argument, in which case the sent text is not
    // passed on.
    static void DescribeMessages(MessageList<Inbox>& m) {
        m.Receive("Take", &Inbox::Take);
        m.Receive("Ping", &Inbox::Ping);
    }
};

class MessageTest : public test::EngineTest {
protected:
    void SetUp() override { ComponentTypes::Register<Inbox>("Inbox"); }
};

TEST_F(MessageTest, MessagesFromAnotherThreadArriveOnTheMainThreadInOrder) {
    auto inbox = GameObject::Create("Receiver")->AddComponent<Inbox>();
    std::thread host([this] {
        for (int i = 0; i < 50; ++i) engine.hostMessages().Send("Receiver", "Take", std::to_string(i));
        engine.hostMessages().Send("Receiver", "Ping", "");
    });
    host.join();
    // The sender has finished, yet nothing has arrived: delivery waits for the frame. Then 50
    // numbered messages and one ping make 51, in the order sent.
    EXPECT_TRUE(inbox->received.empty());
    engine.RunFrame();
    ASSERT_EQ(inbox->received.size(), 51u);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(inbox->received[i], std::to_string(i));
    EXPECT_EQ(inbox->received.back(), "ping");
    EXPECT_EQ(inbox->deliveredOn, std::this_thread::get_id());
}

TEST_F(MessageTest, UnknownObjectOrOperationIsLoggedNotFatal) {
    // This inbox would reveal a message delivered to the wrong object; it must stay empty through
    // all three sends.
    auto inbox = GameObject::Create("Receiver")->AddComponent<Inbox>();
    GameObject::Create("Hidden")->SetActive(false);
    engine.hostMessages().Send("Nobody", "Take", "x");
    engine.hostMessages().Send("Receiver", "Unknown", "x");
    engine.hostMessages().Send("Hidden", "Take", "x");
    engine.RunFrame();
    EXPECT_TRUE(inbox->received.empty());
    EXPECT_TRUE(log.Contains("Message Take dropped: no active object named 'Nobody'"));
    EXPECT_TRUE(log.Contains("Message Unknown dropped: 'Receiver' has no receiver for it"));
    EXPECT_TRUE(log.Contains("no active object named 'Hidden'"));
}

TEST_F(MessageTest, EveryComponentOfTheObjectThatDeclaresTheOperationReceivesIt) {
    auto object = GameObject::Create("Receiver");
    auto first = object->AddComponent<Inbox>();
    auto second = object->AddComponent<Inbox>();
    engine.hostMessages().Send("Receiver", "Take", "both");
    engine.RunFrame();
    EXPECT_THAT(first->received, ::testing::ElementsAre("both"));
    EXPECT_THAT(second->received, ::testing::ElementsAre("both"));
}

}  // namespace
}  // namespace pulsereel

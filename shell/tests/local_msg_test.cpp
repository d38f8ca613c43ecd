#include "shell/local/local_msg_dispatch.h"

#include "platform/engine/engine.h"
#include "platform/engine/find.h"
#include "platform/engine/log.h"
#include "platform/engine/scene.h"
#include "platform/engine/time.h"
#include "platform/testing/sandbox.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using GameBase::ILocalMsgListener;
using GameBase::LocalMsgDispatch;
using engine::Engine;

std::vector<std::string>& Journal()
{
    static std::vector<std::string> j;
    return j;
}

class Listener : public ILocalMsgListener {
public:
    Listener(std::string n, int p, bool h = false)
        : name(std::move(n)), priority(p), handles(h)
    {
    }
    bool HandleLocalMsg(int type, const std::any& data) override
    {
        std::string text = std::any_cast<std::string>(&data) ? *std::any_cast<std::string>(&data) : "-";
        Journal().push_back(name + ":" + std::to_string(type) + ":" + text + "@" + std::to_string(engine::Time::frameCount()));
        if (onMsg) onMsg(type);
        return handles;
    }
    int GetLocalListenerPriority() override { return priority; }
    std::string name;
    int priority;
    bool handles;
    std::function<void(int)> onMsg;
};

class LocalMsgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        LocalMsgDispatch::ResetForTests();
        Journal().clear();
        Engine::SetFrameTime(0.2f);
        LocalMsgDispatch::Init();
        Engine::Step(); // frame 1
    }
    void TearDown() override
    {
        LocalMsgDispatch::ResetForTests();
        engine::Time::setTimeScale(1);
    }
    std::shared_ptr<Listener> Listen(std::string name, int priority, bool handles = false)
    {
        auto l = std::make_shared<Listener>(std::move(name), priority, handles);
        LocalMsgDispatch::RegistListener(l);
        return l;
    }
    static void Frames(int n)
    {
        for (int i = 0; i < n; ++i) Engine::Step();
    }

    engine::testing::Sandbox sandbox{"local_msg"};
    engine::testing::LogCapture capture;
};

TEST_F(LocalMsgTest, ADelayedMessageComesOnTheFrameItsGameTimeIsUp)
{
    Listen("a", 0);
    LocalMsgDispatch::SendMsg(std::string("half"), 1, 0.5f); // 0.5 -> 0.3 -> 0.1 -> -0.1
    LocalMsgDispatch::SendMsg(std::string("now"), 2, 0);
    LocalMsgDispatch::SendMsg(std::string("past"), 3, -1);
    Frames(4);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"a:2:now@1", "a:3:past@1", "a:1:half@4"}));
    EXPECT_TRUE(LocalMsgDispatch::m_msgCache.empty());

    // With the time scale at 0 it waits; messages due together come in posting order.
    Journal().clear();
    engine::Time::setTimeScale(0);
    LocalMsgDispatch::SendMsg(std::string("x"), 4, 0.2f);
    LocalMsgDispatch::SendMsg(std::string("y"), 5, 0.1f);
    Frames(5);
    EXPECT_TRUE(Journal().empty());
    engine::Time::setTimeScale(1);
    Frames(1);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"a:4:x@11", "a:5:y@11"}));
}

TEST_F(LocalMsgTest, PausingKeepsTheRemainingDelayButNotImmediateMessages)
{
    Listen("a", 0);
    LocalMsgDispatch::SendMsg(std::string("d"), 1, 0.3f);
    Frames(1); // 0.1 left
    LocalMsgDispatch::Pause();
    Frames(5);
    LocalMsgDispatch::SendMsg(std::string("now"), 2, 0);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"a:2:now@7"}));
    ASSERT_EQ(LocalMsgDispatch::m_msgCache.size(), 1u);
    EXPECT_NEAR(LocalMsgDispatch::m_msgCache[0].fDelayTime, 0.1f, 1e-6f);
    LocalMsgDispatch::Resume();
    Frames(1);
    EXPECT_EQ(Journal().back(), "a:1:d@8");
    LocalMsgDispatch::SendMsg(std::string("gone"), 3, 1);
    LocalMsgDispatch::CleanMsg();
    Frames(10);
    EXPECT_EQ(Journal().size(), 2u);
}

TEST_F(LocalMsgTest, ListenersInAscendingPriorityUntilOneHandles)
{
    auto two = Listen("two", 2);
    auto one = Listen("one", 1);
    LocalMsgDispatch::SendMsg(std::any(), 1, 0);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"one:1:-@1", "two:1:-@1"}));
    Journal().clear();
    one->handles = true;
    LocalMsgDispatch::SendMsg(std::any(), 2, 0);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"one:2:-@1"}));
    Journal().clear();
    LocalMsgDispatch::RemoveListener(one);
    LocalMsgDispatch::SendMsg(std::any(), 3, 0);
    LocalMsgDispatch::CleanListener();
    LocalMsgDispatch::SendMsg(std::any(), 4, 0);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"two:3:-@1"}));
}

TEST_F(LocalMsgTest, HandlersMayPostRegisterCleanAndThrow)
{
    auto a = Listen("a", 0);
    auto late = std::make_shared<Listener>("late", 5);
    a->onMsg = [&](int type) {
        if (type == 1) {
            LocalMsgDispatch::SendMsg(std::string("inner-now"), 10, 0);
            LocalMsgDispatch::SendMsg(std::string("inner-later"), 11, 0.2f); // counts from the next frame
            LocalMsgDispatch::RegistListener(late);
        }
        if (type == 2) LocalMsgDispatch::CleanMsg();
        if (type == 20) throw std::runtime_error("bad listener");
    };
    LocalMsgDispatch::SendMsg(std::string("first"), 1, 0.2f);
    LocalMsgDispatch::SendMsg(std::string("second"), 3, 0.4f);
    Frames(1); // frame 2: "first" is due
    EXPECT_EQ(Journal(), (std::vector<std::string>{"a:1:first@2", "a:10:inner-now@2"}));
    Frames(1); // frame 3: the inner one (0.2) and "second" (0.4) are due, in posting order
    EXPECT_EQ(Journal(), (std::vector<std::string>{"a:1:first@2", "a:10:inner-now@2", "a:3:second@3",
                                                   "late:3:second@3", "a:11:inner-later@3", "late:11:inner-later@3"}));

    // Cleaning from a handler drops what the pass has not reached.
    Journal().clear();
    LocalMsgDispatch::SendMsg(std::string("clean"), 2, 0.1f);
    LocalMsgDispatch::SendMsg(std::string("dropped"), 4, 0.1f);
    Frames(3);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"a:2:clean@4", "late:2:clean@4"}));
    EXPECT_TRUE(LocalMsgDispatch::m_msgCache.empty());

    // A throwing listener is logged and ends that offer; the queue goes on.
    Journal().clear();
    LocalMsgDispatch::SendMsg(std::string("boom"), 20, 0);
    LocalMsgDispatch::SendMsg(std::string("after"), 21, 0);
    EXPECT_TRUE(capture.logged("Exception: LocalMsgDispatch: the listener of message 20 failed: bad listener"));
    EXPECT_EQ(Journal(), (std::vector<std::string>{"a:20:boom@6", "a:21:after@6", "late:21:after@6"}));
}

TEST_F(LocalMsgTest, DelaysThatAreNotFiniteAreRefused)
{
    for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
        EXPECT_THROW(LocalMsgDispatch::SendMsg(std::any(), 1, bad), std::invalid_argument);
    EXPECT_TRUE(LocalMsgDispatch::m_msgCache.empty());
}

TEST_F(LocalMsgTest, TheUpdaterObjectIsMadeOnceAndKeptAcrossSceneLoads)
{
    EXPECT_TRUE(LocalMsgDispatch::m_bHasInit);
    LocalMsgDispatch::Init();
    EXPECT_EQ(engine::FindObjectsByName("goLocalMsgDispatch", true).size(), 1u);
    engine::SceneManager::RegisterScene("Other", [] {});
    engine::SceneManager::LoadScene("Other");
    Frames(1);
    Listen("a", 0);
    LocalMsgDispatch::SendMsg(std::any(), 1, 0.1f);
    Frames(1);
    EXPECT_EQ(Journal().size(), 1u);
}

} // namespace

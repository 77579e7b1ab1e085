// The connectivity probe against servers on 127.0.0.1: one that answers, a closed port, and
// one that accepts the connection and never says a word.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "ShellFixture.h"
#include "platform/data/ObjectTemplate.h"
#include "platform/net/HttpClient.h"
#include "shell/InternetConnectionCheck.h"
#include "shell/PopUpDialogs.h"

namespace cardrive::testing {
namespace {

// Checks when a failed probe raises a dialog, using real sockets on the local machine. LocalServer
// accepts connections on its own thread and either replies or stays silent, while ClosedPortUrl
// gives an address that refuses them. The fixture writes a start scene with the check in it, sets
// the probe address and loads the scene, which starts the probe. Tests then run frames against the
// real clock and count the dialogs among the world's root objects.
enum class Behaviour { Answers, NeverAnswers };

// A one-thread HTTP server on a free local port.
class LocalServer {
  public:
    // The zeroed address asks for port 0, so the system picks a free one and getsockname reads it
    // back. Listening begins before the thread starts, so a client can connect as soon as the
    // constructor returns.
    explicit LocalServer(Behaviour behaviour) : _behaviour(behaviour) {
        _listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(_listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        ::getsockname(_listener, reinterpret_cast<sockaddr*>(&address), &length);
        _port = ntohs(address.sin_port);
        ::listen(_listener, 8);
        _thread = std::thread([this] { Serve(); });
    }
    ~LocalServer() {
        // The order matters. Shutting the listener down wakes the blocked accept, which fails and
        // ends Serve, so the join can finish. The held clients are closed after the join because
        // the server thread adds to that list without a lock.
        _stopping = true;
        ::shutdown(_listener, SHUT_RDWR);
        ::close(_listener);
        _thread.join();
        for (int client : _clients) ::close(client);
    }
    std::string Url() const {
        // Serve never looks at the request, so the path has no effect on the reply.
        return "http://127.0.0.1:" + std::to_string(_port) + "/generate_204";
    }
    int Accepted() const { return _accepted; }

  private:
    void Serve() {
        while (!_stopping) {
            int client = ::accept(_listener, nullptr, nullptr);
            if (client < 0) return;
            ++_accepted;
            if (_behaviour == Behaviour::Answers) {
                // The request is read before the reply because closing a socket with unread data
                // can reset the connection and lose the reply.
                char request[1024];
                (void)::recv(client, request, sizeof request, 0);
                // One byte less than the array is sent, which leaves out the terminating null.
                // MSG_NOSIGNAL keeps a client that has already gone from ending the test process
                // with a signal.
                const char reply[] =
                    "HTTP/1.1 204 No Content\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
                (void)::send(client, reply, sizeof reply - 1, MSG_NOSIGNAL);
                ::close(client);
            } else {
                _clients.push_back(client);  // held open, silent, until the test ends
            }
        }
    }
    Behaviour _behaviour;
    int _listener = -1;
    int _port = 0;
    std::atomic<bool> _stopping{false};
    // Raised on the server thread and read by the test, hence atomic. It goes up before any reply
    // is sent, so it proves a connection and not an answer.
    std::atomic<int> _accepted{0};
    std::vector<int> _clients;
    std::thread _thread;
};

// A port that nothing listens on: bound once to learn a free number, then closed.
std::string ClosedPortUrl() {
    int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(s);
    return "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/";
}

// Dialogs() finds pop-ups by this object name, so the two must stay the same.
constexpr const char* kPopUp =
    R"({ "name": "InternetPopUp", "components": [ { "type": "Canvas" }, { "type": "InternetPopUp" } ] })";

class ConnectivityTest : public ShellFixture {
  protected:
    // The address has to be set after Boot, which comes before app is used, and before the scene
    // load, which brings in the check that probes it.
    void StartWithProbe(const std::string& url) {
        WriteProject({"Start", "Garage"}, "Start", {{"ui/internet", "templates/internet.json"}});
        WriteAsset("templates/internet.json", kPopUp);
        WriteAsset("scenes/Start.json", R"({ "objects": [
          { "name": "Check", "components": [ { "type": "InternetConnectionCheck", "_errorPopUp": "template:ui/internet" } ] } ] })");
        WriteAsset("scenes/Garage.json", FlowScene());
        Boot();
        app->SetProbeUrl(url);
        ASSERT_TRUE(scenes->LoadSceneNow("Start"));
    }
    // A dialog already marked for destruction no longer counts, even while it is still among the
    // roots.
    int Dialogs() const {
        int count = 0;
        for (platform::GameObject* root : world->Roots())
            count += root->name() == "InternetPopUp" && !root->IsDestroyPending();
        return count;
    }
    InternetConnectionCheck* Check() const {
        return Find("Check")->GetComponent<InternetConnectionCheck>();
    }
    // Probes run on real time, so frames are paced by the clock here. The limit is a guard
    // against a hang, not a timing check.
    template <class Condition>
    bool RunUntilReal(Condition condition) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // The condition is tested before the clock, so one that already holds passes without
        // running a frame.
        while (!condition()) {
            if (std::chrono::steady_clock::now() > giveUp) return false;
            world->RunFrame(kFrame);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }
};

TEST_F(ConnectivityTest, AServerThatAnswersRaisesNoDialog) {
    LocalServer server(Behaviour::Answers);
    StartWithProbe(server.Url());
    // An accepted connection alone is too early to judge, since the reply may still be on its way.
    // The client must also have no request running.
    ASSERT_TRUE(RunUntilReal([&] {
        return server.Accepted() == 1 && platform::HttpClient::Of(*world).RunningCount() == 0;
    }));
    Frames(3);
    EXPECT_EQ(Dialogs(), 0);
}

TEST_F(ConnectivityTest, AClosedPortRaisesTheDialogOnce) {
    StartWithProbe(ClosedPortUrl());
    ASSERT_TRUE(RunUntilReal([&] { return Dialogs() > 0; }));
    // Extra frames give a repeated dialog the chance to appear before the exact count.
    Frames(10);
    EXPECT_EQ(Dialogs(), 1);
}

TEST_F(ConnectivityTest, AServerThatNeverAnswersRaisesTheDialogAfterTheTimeOut) {
    LocalServer server(Behaviour::NeverAnswers);
    StartWithProbe(server.Url());
    ASSERT_TRUE(RunUntilReal([&] { return server.Accepted() == 1; }));
    Frames(30);
    EXPECT_EQ(Dialogs(), 0) << "connected and still waiting for the reply";
    ASSERT_TRUE(RunUntilReal([&] { return Dialogs() > 0; }));
    EXPECT_EQ(Dialogs(), 1);
}

TEST_F(ConnectivityTest, ASceneChangeDuringAProbeStartsASecondOneAndTheCheckSurvives) {
    LocalServer server(Behaviour::NeverAnswers);
    StartWithProbe(server.Url());
    Frames(2);
    ASSERT_TRUE(scenes->LoadSceneNow("Garage"));
    ASSERT_NE(Find("Check"), nullptr) << "the check is persistent";
    // One probe from Start and one from the change to Garage.
    EXPECT_EQ(Check()->ProbesStarted(), 2);
    // The scene change does not cancel the first probe. Both time out, and each raises its own
    // dialog.
    ASSERT_TRUE(RunUntilReal([&] { return Dialogs() == 2; }));
}

// Without a connection the player may go on offline: the dialogs close, and no probe runs
// (nor does one already under way raise a dialog) until the game starts again.
TEST_F(ConnectivityTest, PlayingOfflineClosesTheDialogsAndStopsTheCheckForTheRun) {
    LocalServer silent(Behaviour::NeverAnswers);
    StartWithProbe(silent.Url());
    ASSERT_TRUE(RunUntilReal([&] { return silent.Accepted() == 1; }));
    // Two dialogs from earlier probes, as two quick scene changes leave them.
    for (int i = 0; i < 2; ++i) platform::Instantiate(*world, Check()->_errorPopUp);
    ASSERT_EQ(Dialogs(), 2);
    // Called on one dialog, yet both must close.
    Find("InternetPopUp")->GetComponent<InternetPopUp>()->PlayOffline();
    Frames(1);
    EXPECT_EQ(Dialogs(), 0);
    // Waits for the silent request to end, so a count of 0 afterwards means its failure was
    // ignored and not merely still to come.
    ASSERT_TRUE(RunUntilReal([&] { return platform::HttpClient::Of(*world).RunningCount() == 0; }));
    Frames(3);
    EXPECT_EQ(Dialogs(), 0) << "the probe under way timed out without a dialog";
    ASSERT_TRUE(scenes->LoadSceneNow("Garage"));
    Frames(3);
    // Still the single probe from Start: loading Garage would have made it 2 had the check not
    // been stopped.
    EXPECT_EQ(Check()->ProbesStarted(), 1);
    EXPECT_EQ(Dialogs(), 0);
}

TEST_F(ConnectivityTest, AnEmptyAddressTurnsTheProbeOff) {
    StartWithProbe("");
    Frames(5);
    // The probe is never begun, as opposed to failing without a dialog.
    EXPECT_EQ(Check()->ProbesStarted(), 0);
    EXPECT_EQ(Dialogs(), 0);
}

}  // namespace
}  // namespace cardrive::testing

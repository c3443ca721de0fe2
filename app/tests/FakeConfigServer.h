/*
 * Runs a small HTTPS server inside the test process, so that the real client can be tested over a
 * real connection. The constructor makes a certificate, binds a free port and listens on a thread
 * of its own; the destructor stops and joins it. Requests are recorded and then answered from a
 * map of stored files or by the test's own responder. The test and the server's threads share that
 * state under one mutex. Tests should check Running() first, because a failed setup is reported
 * only there.
 */
#pragma once

// A configuration server on 127.0.0.1 over HTTPS with a certificate made for the test: it keeps
// one stored file per name, hands out file identities, checks the upload identity and records
// every request. A test may answer requests itself instead.

#include <httplib.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "AppTestSupport.h"
#include "RemoteServers.h"
#include "app/sync/ConfigServerClient.h"
#include "orvik/TextConvert.h"

namespace vuna::test {

// One request as it arrived, copied so that it outlives the connection.
struct RecordedRequest {
    std::string method;
    std::string target;  // path and query as sent
    std::string body;
    std::string contentType;
    std::string acceptEncoding;
    httplib::Params params;  // the query or form parameters as the server read them
};

// What a responder returns; the body is sent as application/json whatever the status.
struct CannedReply {
    int status = 200;
    std::string body;
};

// Can't be copied, because the thread and the handlers hold a pointer to this object.
class FakeConfigServer {
public:
    // The certificate names the server by subjectAltName (as openssl writes it).
    explicit FakeConfigServer(const std::string& subjectAltName = "IP:127.0.0.1,DNS:localhost") {
        // The key is written without a passphrase (-nodes), so the server can load it unattended.
        const std::string command =
            "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -keyout '" +
            m_temp.Path() + "/key.pem' -out '" + m_temp.Path() +
            "/cert.pem' -days 2 -subj /CN=vuna-test -addext subjectAltName=" + subjectAltName +
            " >/dev/null 2>&1";
        // Without a working openssl the constructor ends here: there is no server, the port stays
        // -1 and Running() is false.
        m_certified = std::system(command.c_str()) == 0;
        if (!m_certified) return;
        m_server =
            std::make_unique<httplib::SSLServer>((m_temp / "cert.pem").c_str(), (m_temp / "key.pem").c_str());
        // One handler takes every path for all four methods; Serve tells them apart.
        auto handler = [this](const httplib::Request& req, httplib::Response& res) { Serve(req, res); };
        m_server->Get("/.*", handler);
        m_server->Put("/.*", handler);
        m_server->Post("/.*", handler);
        m_server->Delete("/.*", handler);
        // Binding comes before the thread starts, so the port is already fixed when Port() or
        // Client() is first called.
        m_port = m_server->bind_to_any_port("127.0.0.1");
        if (m_port > 0) {
            m_thread = std::thread([this] { m_server->listen_after_bind(); });
            // Waits up to 400 x 5 ms, or 2 seconds, for the listener, so that a client made right
            // after the constructor finds the server up.
            for (int i = 0; i < 400 && !m_server->is_running(); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    ~FakeConfigServer() {
        // Stopping makes the listening call return, which lets the join finish. Both happen before
        // any member is destroyed, so no handler can run on a dead object.
        if (m_server) m_server->stop();
        if (m_thread.joinable()) m_thread.join();
    }
    FakeConfigServer(const FakeConfigServer&) = delete;
    FakeConfigServer& operator=(const FakeConfigServer&) = delete;

    bool Running() const { return m_port > 0 && m_server && m_server->is_running(); }
    int Port() const { return m_port; }
    std::string CertificateFile() const { return m_temp / "cert.pem"; }
    // A client that trusts this server's certificate.
    std::unique_ptr<ConfigServerClient> Client(const std::u16string& host = u"127.0.0.1") const {
        // The host may differ from the address, but the client still goes to this port. The
        // certificate is valid only for the names given to the constructor.
        return std::make_unique<ConfigServerClient>(host, m_port, CertificateFile());
    }

    // Answers every request instead of the stored files.
    void SetResponder(std::function<CannedReply(const httplib::Request&)> responder) {
        std::lock_guard<std::mutex> lock(m_lock);
        m_responder = std::move(responder);
    }
    // The upload identity a PUT must carry; others get Error -11.
    // The Location header of the responder's replies; empty for none.
    void SetReplyLocation(std::string location) {
        std::lock_guard<std::mutex> lock(m_lock);
        m_location = std::move(location);
    }
    void SetUploadId(std::string uploadId) {
        std::lock_guard<std::mutex> lock(m_lock);
        m_uploadId = std::move(uploadId);
    }
    void StoreFile(const std::string& name, const std::string& hexContent, const std::string& fileId) {
        std::lock_guard<std::mutex> lock(m_lock);
        // Replaces a file of the same name. Content and identity go into the JSON reply as they
        // are, so they must hold no quotes or backslashes; hex digits are fine.
        m_files[name] = {hexContent, fileId};
    }
    std::optional<std::string> StoredContent(const std::string& name) const {
        std::lock_guard<std::mutex> lock(m_lock);
        const auto found = m_files.find(name);
        if (found == m_files.end()) return std::nullopt;
        // Returns a copy, since a PUT may change the map as soon as the lock is gone.
        return found->second.content;
    }
    std::vector<RecordedRequest> Requests() const {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_requests;
    }
    void ClearRequests() {
        std::lock_guard<std::mutex> lock(m_lock);
        m_requests.clear();
    }

private:
    struct Stored {
        std::string content;
        std::string fileId;
    };

    // Reads one member of a JSON body with the client's own parser; a missing member gives an
    // empty string.
    static std::string Member(const std::string& body, const std::string& name) {
        const ConfigServerReply reply = parseJsonReply(body);
        const auto found = reply.find(Orvik::fromUtf8(name));
        return found == reply.end() ? std::string() : Orvik::toUtf8(found->second);
    }

    // Runs on the server's threads and holds the lock for the whole request, so requests are
    // answered one at a time. A responder is called under that lock too and must not call this
    // object's locking methods, such as Requests() or StoredContent(): the mutex is not recursive
    // and the call would hang.
    void Serve(const httplib::Request& req, httplib::Response& res) {
        std::lock_guard<std::mutex> lock(m_lock);
        // Recorded before anything is decided, so refused requests show up in Requests() as well.
        m_requests.push_back({req.method, req.target, req.body, req.get_header_value("Content-Type"),
                              req.get_header_value("Accept-Encoding"), req.params});
        if (m_responder) {
            const CannedReply reply = m_responder(req);
            res.status = reply.status;
            if (!m_location.empty()) res.set_header("Location", m_location);
            res.set_content(reply.body, "application/json");
            return;
        }
        std::string body;
        if (req.method == "GET") {
            const auto found = m_files.find(req.get_param_value("FileName"));
            // Errors travel in the body as quoted numbers, not in the HTTP status. A file with
            // identity id1 and content 41 gives {"Error":"0","FileId":"id1","Content":"41"}; an
            // unknown name gives -2.
            body = found == m_files.end() ? R"({"Error":"-2"})"
                                          : R"({"Error":"0","FileId":")" + found->second.fileId +
                                                R"(","Content":")" + found->second.content + "\"}";
        } else if (req.method == "PUT") {
            // A wrong upload identity changes nothing: the old file stays and no new identity is
            // used up.
            if (Member(req.body, "UploadId") != m_uploadId) {
                body = R"({"Error":"-11"})";
            } else {
                // Counts up before use, so the first upload gets id1 and the next id2, even when
                // it replaces the same file.
                const std::string id = "id" + std::to_string(++m_nextId);
                m_files[Member(req.body, "FileName")] = {Member(req.body, "Content"), id};
                body = R"({"Error":"0","FileId":")" + id + "\"}";
            }
        } else if (req.method == "POST") {
            // Hands out the very identity that PUT compares with, so a client that asks first can
            // then upload.
            body = R"({"Error":"0","UploadId":")" + m_uploadId + R"(","ClientId":"c1"})";
        } else {
            // Reached by DELETE, which is acknowledged while m_files stays as it is; a test sees
            // the deletion in Requests().
            body = R"({"Error":"0"})";
        }
        res.set_content(body, "application/json");
    }

    // Declared first and so destroyed last, after the server that was given paths inside it.
    TempFolder m_temp;
    bool m_certified = false;
    std::unique_ptr<httplib::SSLServer> m_server;
    std::thread m_thread;
    int m_port = -1;
    mutable std::mutex m_lock;  // guards everything below
    std::function<CannedReply(const httplib::Request&)> m_responder;
    std::string m_uploadId = "upload-1";
    std::string m_location;
    std::map<std::string, Stored> m_files;
    std::vector<RecordedRequest> m_requests;
    int m_nextId = 0;
};

}  // namespace vuna::test

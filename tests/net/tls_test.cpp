// TLS is verified: a server whose certificate nobody vouches for is refused.
#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <chrono>
#include <optional>
#include <thread>

#include "engine/engine_fixture.h"
#include "platform/net/http_client.h"

namespace {

// A self-signed certificate for 127.0.0.1, made in memory.
struct SelfSigned {
  EVP_PKEY* key = EVP_EC_gen("P-256");
  X509* cert = X509_new();
  SelfSigned() {
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    // Valid from a minute ago until an hour from now, so the dates give no reason to refuse it.
    X509_gmtime_adj(X509_getm_notBefore(cert), -60);
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1,
                               0);
    // Issuer and subject are the same name, and the certificate is signed with its own key, so no
    // outside authority stands behind it.
    X509_set_issuer_name(cert, name);
    // The signature covers the fields set above, so signing has to come last.
    X509_sign(cert, key, EVP_sha256());
  }
  ~SelfSigned() {
    // The certificate holds its own reference to the key, so both are freed here.
    X509_free(cert);
    EVP_PKEY_free(key);
  }
};

using Fetcher = enginetest::Awaiter<net::HttpResult>;

// Asks the same server twice: first with a client that does not check certificates, then with
// HttpClient, which must refuse. Only the pair shows that the refusal comes from the check and not
// from a server that is down.
TEST(Tls, ServerWithAnUnvouchedCertificateIsRefused) {
  SelfSigned tls;
  httplib::SSLServer server(tls.cert, tls.key);
  server.Get("/ok", [](const httplib::Request&, httplib::Response& res) { res.set_content("secret", "text/plain"); });
  const int port = server.bind_to_any_port("127.0.0.1");
  std::thread serving([&] { server.listen_after_bind(); });
  for (int i = 0; i < 500 && !server.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));

  // The server itself answers, to anyone who does not check.
  httplib::SSLClient unchecked("127.0.0.1", port);
  unchecked.enable_server_certificate_verification(false);
  auto plain = unchecked.Get("/ok");
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->body, "secret");

  enginetest::Bare bare;
  engine::Engine& e = *bare.engine;
  Fetcher* fetcher = nullptr;
  e.registerScene("A", [&](engine::Engine& en) { fetcher = &en.create("f").add<Fetcher>(); });
  e.loadSceneNow("A");
  {
    // The inner block destroys this client before the server is stopped.
    net::HttpClient http(e.answers(), nullptr,
                         net::HttpSettings{.connectTimeout = 2, .totalTimeout = 5, .maxRedirects = 3});
    fetcher->start(
        fetcher->get(http.fetch(net::HttpRequest::get("https://127.0.0.1:" + std::to_string(port) + "/ok"))));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!fetcher->got && std::chrono::steady_clock::now() < deadline) {
      e.answers()->waitFor(0.05);
      e.frame(1.0f / 60);
    }
  }
  // The thread sits in listen_after_bind until the server is stopped, so joining first would never
  // return.
  server.stop();
  serving.join();
  ASSERT_TRUE(fetcher->got.has_value());
  EXPECT_FALSE(fetcher->got->ok());
  EXPECT_TRUE(fetcher->got->body.empty());
  // A timeout or a refused connection would also leave no body. The word in the error ties the
  // failure to the certificate.
  EXPECT_NE(fetcher->got->error.find("certificate"), std::string::npos) << fetcher->got->error;
}

}  // namespace

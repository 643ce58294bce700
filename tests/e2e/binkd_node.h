// One binkd node of a whole-program test's FTN network on 127.0.0.1: its
// configuration written from a template of tests/fixtures/league, its
// outbound, inbound and log in a directory of its own, its server run in the
// foreground as a child of the test, and polls run to their end. Every wait
// is bounded; the server is stopped (and reaped) when the node goes.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "tests/e2e/child_process.h"

// Debian's binkd.
inline constexpr const char* binkdProgram = "/usr/sbin/binkd";

// count ports of 127.0.0.1 that are free at this moment (held together
// while chosen, so they differ).
std::vector<int> FreeLoopbackPorts(int count);

// A template's text with every @NAME@ replaced by fill's value; false with
// why set when the template is missing or names a placeholder fill lacks.
bool FillTemplate(const std::string& templatePath, const std::map<std::string, std::string>& fill,
                  std::string& text, std::string& why);

class BinkdNode {
 public:
  // address: zone:net/node; root: an empty directory that becomes the
  // node's (outbound, inbound, unsecure inbound and log under it).
  BinkdNode(std::string address, std::string root, int port);
  ~BinkdNode();
  BinkdNode(const BinkdNode&) = delete;
  BinkdNode& operator=(const BinkdNode&) = delete;

  const std::string& Address() const { return address_; }
  int Port() const { return port_; }
  const std::string& Root() const { return root_; }
  std::string Outbound() const { return root_ + "/outbound"; }
  std::string Inbound() const { return root_ + "/inbound"; }
  std::string Unsecure() const { return root_ + "/unsecure"; }
  std::string Config() const { return root_ + "/binkd.conf"; }
  std::string Log() const { return root_ + "/binkd.log"; }

  // Writes binkd.conf from the named template of tests/fixtures/league. The
  // node's own placeholders (ADDRESS PORT OUTBOUND INBOUND UNSECURE LOG
  // PIDFILE) are filled here, the links' from extra.
  bool WriteConfig(const std::string& templateName, const std::map<std::string, std::string>& extra,
                   std::string& why);
  // `binkd -s binkd.conf` in the foreground, until its log says it listens
  // on its port (within timeoutMs). False with why (binkd's own words when
  // it refused to start).
  bool StartServer(int timeoutMs, std::string& why);
  // `binkd -p -P other binkd.conf`: a session with other (and any node with
  // mail queued), then binkd ends. False with why when it does not end with
  // 0 within timeoutMs or its log has no finished session with other.
  bool Poll(const std::string& other, int timeoutMs, std::string& why);
  // SIGTERM to the server, then SIGKILL when it has not ended in 5 s; reaped.
  void StopServer();
  bool ServerRunning() { return server_.Running(); }

 private:
  std::string address_;
  std::string root_;
  int port_;
  ChildProcess server_;
};

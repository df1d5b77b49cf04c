// libcurl, loaded by the first call into it (the HTTP worker's first request) instead of at start-up:
// with its own libraries (TLS, HTTP/2, LDAP, Kerberos, SSH …) it costs the dynamic loader about
// 10 ms before main. The game is not linked against it; these are the functions it calls, each
// handing on to the library's own. Without the library a call fails as curl fails.
#define CURL_DISABLE_TYPECHECK  // the checking macros would rename the definitions below
#include "platform/net/curl_library.h"

#include <curl/curl.h>

#include <cstdarg>

#include "platform/lazy_library.h"

#ifndef HEXSPIN_CURL_SONAME
#define HEXSPIN_CURL_SONAME "libcurl.so.4"
#endif

namespace {

platform::LazyLibrary& curl() {
  static platform::LazyLibrary library(HEXSPIN_CURL_SONAME, "HEXSPIN_LIBCURL");
  return library;
}

// The library's function of the same name and type as ours.
#define HEXSPIN_REAL(name) static auto* const real = curl().function<decltype(name)>(#name)

}  // namespace

std::string net::curlLoadError() { return curl().error(); }

extern "C" {

CURLcode curl_global_init(long flags) {
  HEXSPIN_REAL(curl_global_init);
  return real ? real(flags) : CURLE_FAILED_INIT;
}

CURL* curl_easy_init(void) {
  HEXSPIN_REAL(curl_easy_init);
  return real ? real() : nullptr;
}

void curl_easy_cleanup(CURL* handle) {
  HEXSPIN_REAL(curl_easy_cleanup);
  if (real) real(handle);
}

// The one argument after the option is a long, an object pointer, a function pointer or a
// curl_off_t, which the option's number range says (curl.h, CURLOPTTYPE_*); it is read as what it
// is and handed on so.
CURLcode curl_easy_setopt(CURL* handle, CURLoption option, ...) {
  HEXSPIN_REAL(curl_easy_setopt);
  if (!real) return CURLE_FAILED_INIT;
  va_list args;
  va_start(args, option);
  CURLcode code;
  if (option < CURLOPTTYPE_OBJECTPOINT)
    code = real(handle, option, va_arg(args, long));
  else if (option < CURLOPTTYPE_FUNCTIONPOINT)
    code = real(handle, option, va_arg(args, void*));
  else if (option < CURLOPTTYPE_OFF_T)
    code = real(handle, option, va_arg(args, void (*)()));
  else if (option < CURLOPTTYPE_BLOB)
    code = real(handle, option, va_arg(args, curl_off_t));
  else
    code = real(handle, option, va_arg(args, void*));
  va_end(args);
  return code;
}

// Every CURLINFO takes a pointer to where the answer goes.
CURLcode curl_easy_getinfo(CURL* handle, CURLINFO info, ...) {
  HEXSPIN_REAL(curl_easy_getinfo);
  if (!real) return CURLE_FAILED_INIT;
  va_list args;
  va_start(args, info);
  const CURLcode code = real(handle, info, va_arg(args, void*));
  va_end(args);
  return code;
}

const char* curl_easy_strerror(CURLcode code) {
  HEXSPIN_REAL(curl_easy_strerror);
  return real ? real(code) : "libcurl could not be loaded";
}

curl_slist* curl_slist_append(curl_slist* list, const char* text) {
  HEXSPIN_REAL(curl_slist_append);
  return real ? real(list, text) : nullptr;
}

void curl_slist_free_all(curl_slist* list) {
  HEXSPIN_REAL(curl_slist_free_all);
  if (real) real(list);
}

CURLM* curl_multi_init(void) {
  HEXSPIN_REAL(curl_multi_init);
  return real ? real() : nullptr;
}

CURLMcode curl_multi_cleanup(CURLM* multi) {
  HEXSPIN_REAL(curl_multi_cleanup);
  return real ? real(multi) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_add_handle(CURLM* multi, CURL* handle) {
  HEXSPIN_REAL(curl_multi_add_handle);
  return real ? real(multi, handle) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_remove_handle(CURLM* multi, CURL* handle) {
  HEXSPIN_REAL(curl_multi_remove_handle);
  return real ? real(multi, handle) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_perform(CURLM* multi, int* running) {
  HEXSPIN_REAL(curl_multi_perform);
  return real ? real(multi, running) : CURLM_BAD_HANDLE;
}

CURLMsg* curl_multi_info_read(CURLM* multi, int* left) {
  HEXSPIN_REAL(curl_multi_info_read);
  return real ? real(multi, left) : nullptr;
}

CURLMcode curl_multi_poll(CURLM* multi, struct curl_waitfd extra[], unsigned int extraCount, int timeoutMs,
                          int* ready) {
  HEXSPIN_REAL(curl_multi_poll);
  return real ? real(multi, extra, extraCount, timeoutMs, ready) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_wakeup(CURLM* multi) {
  HEXSPIN_REAL(curl_multi_wakeup);
  return real ? real(multi) : CURLM_BAD_HANDLE;
}

}  // extern "C"

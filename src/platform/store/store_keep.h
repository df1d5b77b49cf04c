// After each committed transaction: what the front end does for the store's file to outlast the
// program. On the desktop nothing more (SQLite synced the file before the commit returned). In a
// browser the file lives in memory under a folder the page keeps in IndexedDB (store_keep.js):
// the commit starts copying the folder there, and the page learns when it is kept.
#pragma once

#include <string>

namespace platform {

void keepCommitted(const std::string& path);

}  // namespace platform

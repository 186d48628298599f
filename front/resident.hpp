#pragma once

#include <initializer_list>
#include <string_view>

namespace er::front {

// Hands the pages of the named shared libraries' files back to the system
// (the kernel reads them in again if they are ever needed). The video
// libraries run only while the intro plays; afterwards their code would stay
// resident for the whole session. Returns the bytes advised; 0 where the
// system offers no way to do it.
long GiveBackLibraryPages(std::initializer_list<std::string_view> names);

}  // namespace er::front

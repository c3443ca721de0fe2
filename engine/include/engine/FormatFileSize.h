#pragma once

#include <cstdint>
#include <string>

// The size text of the file lists and the find-files search. Kept out of the frame's namespace,
// whose FormatFileSize writes the frame's own longer form.
namespace vuna::filelist {

// "%lld bytes" below 8192, "%d KB" rounded to the nearest KiB below 1 MiB, then MiB and GiB with
// one truncated decimal and grouped digits ("1.0 MB", "1.000.0 MB", "1.5 GB").
std::u16string FormatFileSize(std::int64_t bytes);

}  // namespace vuna::filelist

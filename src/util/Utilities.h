// The utility library in one include. What lives where:
//   Prefs.h         SDKPrefs / MyPrefs / PrefsExtension: typed preferences with the stored forms of bools
//                   (1/0), dates (packed decimal or {"value":packed} JSON) and arrays ("a|b|"); JsonDateTime,
//                   SerializableInts records.
//   Extension.h     number texts ("1,234", "151K", "3M"), time texts ("02:05", "1d 02:03:04", "100:00:00"),
//                   millisecond timestamps and day arithmetic, colour <-> int packing, sha256, base64, SubArray.
//   HashCode.h      HashCode::Of(a).And(b): (h × 33) XOR next, in 32 bits.
//   UCExtensions.h  random points around a position, Vec3 rounding, "(x, y, z)" parsing, product name.
//   Algorithm.h     blank tests, number parsing, clamping, rounding half to even, tuples, dictionary and
//                   sequence helpers (LoopingElementAt, IndicesWhere, Exclude, Shuffle, FillToSize, ...),
//                   ParseQueryString.
// Each header comments the functions whose names do not say it all.
#pragma once

#include "util/Algorithm.h"
#include "util/Extension.h"
#include "util/HashCode.h"
#include "util/Prefs.h"
#include "util/UCExtensions.h"

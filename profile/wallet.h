#pragma once
// The one way a count of money (and the counters beside it) changes: the sum is taken in 64 bits and
// held to the range a stored whole number holds, with a log line naming the key when it had to be
// held, so a wallet near either end never wraps round to the other. Several changes that belong
// together (a prize and its level, a trade's cash and diamonds) go inside one Prefs::Transaction.
#include <cstdint>
#include <string>

namespace nl::wallet {

// value + delta, held to the stored int range; key only names the value in the log line.
int HeldSum(const std::string& key, int value, int64_t delta);

// Reads the int key, adds delta and writes the held sum back; returns what was written. Alone it is
// one write; inside a transaction it is one of its writes.
int Add(const std::string& key, int64_t delta);

}  // namespace nl::wallet

#!/usr/bin/env bash
# Break check of the counter's emptying of the payment amounts: each road that ends a sale has
# its emptying taken out in turn, and the tests of that road must then fail. A road whose
# emptying can go unnoticed is named, and the script fails.
#
# Run from a worktree whose sources are committed (each mutation is undone with git checkout),
# with the build directory ./build configured: scripts/break-check-emptying.sh [jobs]
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${1:-3}"
test_bin="build/tests/tst_ui_checkout"

# road | what it empties with, taken out together ("file::the line", exactly once in the file;
# several joined by "@@") | the tests that must fail
roads=(
  "saved|src/ui/checkout/paymentcard.cpp::    clearAllPaymentFields();@@src/ui/checkout/counterbill.cpp::    clearSharedFields();|*TypedPayment.AFifthModeEndsWithItsSale/Local"
  "found saved|src/ui/checkout/pendingbillcheck.cpp::    PaymentCard::clearAllPaymentFields();@@src/ui/checkout/counterbill.cpp::    clearSharedFields();|*TypedPayment.AFifthModeEndsWithItsSale/Server"
  "cancelled with the cross|src/ui/checkout/customercard.cpp::        CounterBill::clearSharedFields();|*TypedPayment.CancelEmptiesTheNameAndEveryAmount/*"
  "logout|src/ui/counter/billingpageprovider.cpp::        CounterExtensions::clearSharedFields();\n    notifyListeners();\n}|*TypedPayment.ALogoutLeavesNoAmountForTheNextCashier/*"
  "another cart opened|src/ui/counter/billingposscreen.cpp::        CounterExtensions::clearSharedFields();@@src/ui/checkout/restpaymodeview.cpp::            r.controller->clear();|*TypedPayment.AnotherCartOpenedTakesNoAmountTypedOnTheCartLeft/*"
  "every line deleted|src/ui/counter/billingpageprovider.cpp::        CounterExtensions::clearSharedFields();\n    resetCheckout();|*TypedPayment.EveryLineDeletedLeavesNoAmountForTheNextCustomer/*"
)

# Takes the emptying out: comments the first line of each cut; prints the files touched.
take_out() {
  python3 -c '
import sys
touched = []
for cut in sys.argv[1].split("@@"):
    path, _, line = cut.partition("::")
    line = line.replace("\\n", "\n")
    text = open(path).read()
    if text.count(line) != 1:
        sys.exit(f"{path}: the emptying to take out is not found once: {line!r}")
    first, _, rest = line.partition("\n")
    open(path, "w").write(text.replace(line, "// " + first.lstrip() + ("\n" + rest if rest else ""), 1))
    touched.append(path)
print(" ".join(sorted(set(touched))))
' "$1"
}

unnoticed=()
for road in "${roads[@]}"; do
  IFS='|' read -r name cuts filter <<<"$road"
  files=$(take_out "$cuts")
  echo "== $name: $filter"
  cmake --build build -j"$jobs" --target tst_ui_checkout >/dev/null
  if ! "$test_bin" --gtest_filter="$filter" --gtest_list_tests | grep -q '^  '; then
    git checkout -- $files
    echo "No test is named by $filter" >&2
    exit 2
  fi
  if QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=/tmp "$test_bin" --gtest_filter="$filter" >/dev/null 2>&1; then
    unnoticed+=("$name")
    echo "   unnoticed"
  else
    echo "   a test fails, as it must"
  fi
  git checkout -- $files
done
cmake --build build -j"$jobs" --target tst_ui_checkout >/dev/null
if ((${#unnoticed[@]})); then
  printf 'The emptying goes unnoticed on: %s\n' "${unnoticed[@]}"
  exit 1
fi
echo "Every road's emptying is checked by a test."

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

# road | file | the emptying taken out (one line, exactly) | the tests that must fail
roads=(
  "saved|src/ui/checkout/paymentcard.cpp|    clearAllPaymentFields();|TypedPayment.AFifthModeEndsWithItsSale/Local"
  "saved (the counter's reset)|src/ui/checkout/counterbill.cpp|    clearSharedFields();|TypedPayment.AFifthModeEndsWithItsSale/*"
  "found saved|src/ui/checkout/pendingbillcheck.cpp|    PaymentCard::clearAllPaymentFields();|TypedPayment.AFifthModeEndsWithItsSale/Server"
  "cancelled with the cross|src/ui/checkout/customercard.cpp|        CounterBill::clearSharedFields();|TypedPayment.CancelEmptiesTheNameAndEveryAmount/*"
  "logout|src/ui/counter/billingpageprovider.cpp|        CounterExtensions::clearSharedFields();\n    notifyListeners();\n}|TypedPayment.ALogoutLeavesNoAmountForTheNextCashier/*"
  "another cart opened|src/ui/counter/billingposscreen.cpp|        CounterExtensions::clearSharedFields();|TypedPayment.AnotherCartOpenedTakesNoAmountTypedOnTheCartLeft/*"
  "every line deleted|src/ui/counter/billingpageprovider.cpp|        CounterExtensions::clearSharedFields();\n    resetCheckout();|TypedPayment.EveryLineDeletedLeavesNoAmountForTheNextCustomer/*"
)

unnoticed=()
for road in "${roads[@]}"; do
  IFS='|' read -r name file line filter <<<"$road"
  python3 - "$file" "$line" <<'EOF'
import sys
path, line = sys.argv[1], sys.argv[2].replace('\\n', '\n')
text = open(path).read()
if text.count(line) != 1:
    sys.exit(f"{path}: the emptying to take out is not found once: {line!r}")
first, _, rest = line.partition('\n')
open(path, 'w').write(text.replace(line, '// ' + first.lstrip() + ('\n' + rest if rest else ''), 1))
EOF
  echo "== $name: $filter"
  if cmake --build build -j"$jobs" --target tst_ui_checkout >/dev/null \
     && QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=/tmp "$test_bin" --gtest_filter="$filter" >/dev/null 2>&1; then
    unnoticed+=("$name")
    echo "   unnoticed"
  else
    echo "   a test fails, as it must"
  fi
  git checkout -- "$file"
done
cmake --build build -j"$jobs" --target tst_ui_checkout >/dev/null
if ((${#unnoticed[@]})); then
  printf 'The emptying goes unnoticed on: %s\n' "${unnoticed[@]}"
  exit 1
fi
echo "Every road's emptying is checked by a test."

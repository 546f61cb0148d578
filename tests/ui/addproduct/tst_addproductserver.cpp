#include "../../core/backend/backendtesting.h"

#include "addproduct/addproductatbillingdialog.h"
#include "cartstore/database.h"
#include "shell/edittextwithvalue.h"
#include "shell/textcontroller.h"

#include <QTest>

namespace {
class AddProductServerTest : public BackendTest
{
protected:
    void addTeaCup(const LoginResponse &session)
    {
        AddProductTarget target;
        target.carts = &carts;
        target.session = session;
        target.cartNo = 1;
        target.random = [] { return 7; };
        target.timeDigits = [] { return QStringLiteral("101530"); };
        auto *dialog = new AddProductAtBillingDialog(target, QString(), {}, {}, &window);
        QTest::keyClicks(dialog->sellingPriceField(), QStringLiteral("25"));
        QTest::keyClicks(dialog->nameField(), QStringLiteral("Tea Cup"));
        runTask(dialog->save());
    }

    Database carts{home.documents() + QStringLiteral("/carts.sqlite")};
    QWidget window;
};
}

TEST_F(AddProductServerTest, SecondProductOfTheSameNameGetsAnotherBarcode)
{
    const LoginResponse session = signInOwner();
    const QString base = QStringLiteral("TeaCupS") + session.shopId + QStringLiteral("E1");
    addTeaCup(session);
    addTeaCup(session);

    const auto lines = carts.getAllCartProduct(1);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].barcode, base);
    EXPECT_EQ(lines[1].barcode, base + QStringLiteral("R7D101530"));
    EXPECT_NE(lines[0].catelogId, lines[1].catelogId);
    EXPECT_FALSE(lines[1].catelogId.isEmpty());
}

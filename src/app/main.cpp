#include "shell/posapplication.h"
#include "shell/theme.h"

#include <QLabel>

int main(int argc, char **argv)
{
    PosApplication app(argc, argv);
    PosApplication::setApplicationName(QStringLiteral("VelnoPos"));
    PosApplication::setOrganizationName(QStringLiteral("Velno"));
    Theme::apply(app);

    QLabel placeholder(QStringLiteral("Velno POS"));
    placeholder.resize(1024, 700);
    placeholder.show();
    return app.exec();
}

// Start-up of the catalogue (being built up: the title window comes next).
#include <QApplication>
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    return 0;
}

// Aviso de configuración regional y el control que lo repite hasta que la configuración sirve.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "apoyo/modal.h"
#include "common/validacion.h"
#include "common/ventanas/frmlocale.h"

using namespace rvx;
using prueba::cuandoAparezca;

namespace {

// All four separators are the same comma, so the decimal symbol cannot be told from the thousands
// separator; the verification rejects it and shows the notice.
const SeparadoresRegionales kInservible{QStringLiteral(","), QStringLiteral(","), QStringLiteral(","),
                                        QStringLiteral(",")};
// Number and currency agree pair by pair and the decimal differs from the grouping, so the
// verification accepts it; the test then expects a comma as the decimal symbol.
const SeparadoresRegionales kComaDecimal{QStringLiteral("."), QStringLiteral(","), QStringLiteral("."),
                                         QStringLiteral(",")};

// Looks the button up by object name among the dialog's children. QVERIFY inside a void helper
// only returns from the helper, so a missing button records a failure while the caller goes on.
void pulsar(QWidget* dialogo, const char* boton) {
    auto* b = dialogo->findChild<QPushButton*>(QLatin1String(boton));
    QVERIFY(b);
    b->click();
}

}  // namespace

class TstFrmLocale : public QObject {
    Q_OBJECT

private slots:
    // Runs after every test function, so the decimal symbol one test leaves behind (a comma after
    // a passing check, a dot fixed by hand) does not reach the next.
    void cleanup() { FijarSimboloDecimal(QChar()); }

    // The '&' in two captions gives the Alt mnemonics used by the Alt+C row. Without the close
    // hint in the window flags, the notice can be left only through its buttons or keys.
    void aspecto() {
        frmLocale f;
        QCOMPARE(f.windowTitle(), QStringLiteral("Atención"));
        auto* lbl = f.findChild<QLabel*>(QStringLiteral("lblMsg"));
        QVERIFY(lbl);
        QCOMPARE(lbl->text(),
                 QStringLiteral("La configuración regional de su PC no es correcta.\n\nPosibles causas:\n\n"
                                " -. En número: El Símbolo decimal es igual al Símbolo de separación de miles.\n"
                                " -. En Moneda: El Símbolo decimal es igual al Símbolo de separación de miles.\n"
                                " -. Símbolo decimal en Número diferente a Símbolo decimal en Moneda.\n"
                                " -. Símbolo de separación de miles en Número diferente a Símbolo de separación "
                                "de miles en Moneda."));
        auto* configuracion = f.findChild<QPushButton*>(QStringLiteral("cmdConfiguracion"));
        auto* reintentar = f.findChild<QPushButton*>(QStringLiteral("cmdReintentar"));
        auto* cancelar = f.findChild<QPushButton*>(QStringLiteral("cmdCancelar"));
        QVERIFY(configuracion && reintentar && cancelar);
        QCOMPARE(configuracion->text(), QStringLiteral("Configuración &Regional"));
        QCOMPARE(reintentar->text(), QStringLiteral("Reintentar"));
        QCOMPARE(cancelar->text(), QStringLiteral("&Cancelar"));
        QVERIFY(configuracion->isDefault());
        QVERIFY(!(f.windowFlags() & Qt::WindowCloseButtonHint));
    }

    void botones_data() {
        QTest::addColumn<QString>("accion");
        QTest::addColumn<int>("resultado");
        // Escape does not cancel: it maps to Reintentar, the same result as the retry button.
        QTest::newRow("Esc") << "Esc" << int(frmLocale::Reintentar);
        QTest::newRow("Reintentar") << "cmdReintentar" << int(frmLocale::Reintentar);
        QTest::newRow("Cancelar") << "cmdCancelar" << int(frmLocale::Terminar);
        // Alt+C fires the mnemonic of "&Cancelar" and so ends with Terminar.
        QTest::newRow("Alt+C") << "Alt+C" << int(frmLocale::Terminar);
    }
    void botones() {
        QFETCH(QString, accion);
        QFETCH(int, resultado);
        frmLocale f;
        // exec() blocks, so the key or click is registered beforehand and runs once the dialog is
        // shown.
        cuandoAparezca([accion](QWidget* d) {
            if (accion == QLatin1String("Esc"))
                QTest::keyClick(d, Qt::Key_Escape);
            else if (accion == QLatin1String("Alt+C"))
                QTest::keyClick(d->windowHandle(), Qt::Key_C, Qt::AltModifier);
            else
                pulsar(d, accion.toLatin1().constData());
        });
        // The enum result is compared as int because the data table stores it that way.
        QCOMPARE(f.exec(), resultado);
    }

    // Trace: the first reading gives kInservible, the notice appears, and Escape means Reintentar.
    // The second reading gives kComaDecimal, which is accepted. That makes two readings, one
    // notice, a true result and a comma as decimal symbol.
    void verificacionRepiteHastaQueSirve() {
        int lecturas = 0;
        QStringList aparecidos;
        cuandoAparezca([&aparecidos](QWidget* d) {
            aparecidos << d->objectName();
            QTest::keyClick(d, Qt::Key_Escape);
        });
        const bool sigue = VerificarConfiguracionRegional([&lecturas] {
            return ++lecturas == 1 ? kInservible : kComaDecimal;
        });
        QVERIFY(sigue);
        QCOMPARE(lecturas, 2);
        QCOMPARE(aparecidos, QStringList{QStringLiteral("frmLocale")});
        QCOMPARE(SimboloDecimal(), QChar(u','));
    }

    // The decimal symbol is fixed to a dot first, so the test can show that a cancelled
    // verification leaves it untouched and reads the configuration only once.
    void verificacionCancelada() {
        FijarSimboloDecimal(QChar(u'.'));
        int lecturas = 0;
        cuandoAparezca([](QWidget* d) { pulsar(d, "cmdCancelar"); });
        QVERIFY(!VerificarConfiguracionRegional([&lecturas] {
            ++lecturas;
            return kInservible;
        }));
        QCOMPARE(lecturas, 1);
        QCOMPARE(SimboloDecimal(), QChar(u'.'));
    }
};

// A full QApplication is needed because the test creates and runs a real dialog.
QTEST_MAIN(TstFrmLocale)
#include "tst_frmlocale.moc"

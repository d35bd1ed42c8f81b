// Teclas de un campo de importe con el formato regional del usuario, y los demás auxiliares de campos.
#include <QElapsedTimer>
#include <QLineEdit>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

#include "common/validacion.h"
#include "common/ventanas/campos.h"
#include "common/ventanas/frmlocale.h"

using namespace rvx;

namespace {

// Anota el color de fondo cada vez que cambia la paleta del campo.
class EspiaPaleta : public QObject {
public:
    QList<QColor> fondos;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        if (evento->type() == QEvent::PaletteChange)
            fondos << static_cast<QWidget*>(objeto)->palette().color(QPalette::Base);
        return false;
    }
};

}  // namespace

class TstTecladoDecimal : public QObject {
    Q_OBJECT

private slots:
    void cleanup() {
        QLocale::setDefault(QLocale::c());
        FijarSimboloDecimal(QChar());
    }

    void importe_data() {
        QTest::addColumn<QLocale>("regional");
        QTest::addColumn<QString>("separador");
        QTest::newRow("es_AR") << QLocale(QLocale::Spanish, QLocale::Argentina) << ",";
        QTest::newRow("en_US") << QLocale(QLocale::English, QLocale::UnitedStates) << ".";
    }
    void importe() {
        QFETCH(QLocale, regional);
        QFETCH(QString, separador);
        QLocale::setDefault(regional);
        // El símbolo lo guarda el control regional del arranque, como en el programa.
        QVERIFY(VerificarConfiguracionRegional());

        QLineEdit campo;
        FiltroTeclaDecimal::instalar(&campo);
        campo.show();
        QSignalSpy editado(&campo, &QLineEdit::textEdited);

        QTest::keyClicks(&campo, QStringLiteral("12.."));
        QCOMPARE(campo.text(), QStringLiteral("12") + separador);
        QCOMPARE(editado.last().at(0).toString(), campo.text());

        QTest::keyClicks(&campo, QStringLiteral("5,a-x 7"));
        QCOMPARE(campo.text(), QStringLiteral("12") + separador + QStringLiteral("57"));

        // Borrando el separador se puede escribir otro.
        QTest::keyClick(&campo, Qt::Key_Backspace);
        QTest::keyClick(&campo, Qt::Key_Backspace);
        QTest::keyClick(&campo, Qt::Key_Backspace);
        QCOMPARE(campo.text(), QStringLiteral("12"));
        QTest::keyClicks(&campo, QStringLiteral(".3"));
        QCOMPARE(campo.text(), QStringLiteral("12") + separador + QStringLiteral("3"));

        // Las teclas sin carácter siguen moviendo el cursor.
        QTest::keyClick(&campo, Qt::Key_Home);
        QTest::keyClick(&campo, Qt::Key_Delete);
        QTest::keyClick(&campo, Qt::Key_9);
        QCOMPARE(campo.text(), QStringLiteral("92") + separador + QStringLiteral("3"));

        // Al entrar el texto queda seleccionado; el punto lo reemplaza aunque ya haya separador.
        SeleccionarTexto(&campo);
        QTest::keyClick(&campo, '.');
        QCOMPARE(campo.text(), separador);
    }

    void camposConMascara() {
        QLineEdit cuit;
        cuit.setInputMask(QStringLiteral("99-99999999-9"));
        AsignarTextoMascara(&cuit, QStringLiteral("20123456786"));
        QCOMPARE(cuit.text(), QStringLiteral("20-12345678-6"));
        QCOMPARE(cuit.inputMask(), QStringLiteral("99-99999999-9"));

        // Incompleto, lo que se ve es más largo que el texto: se selecciona todo lo visible.
        AsignarTextoMascara(&cuit, QStringLiteral("2012"));
        SeleccionarTexto(&cuit);
        QCOMPARE(cuit.selectedText(), cuit.displayText());
        QCOMPARE(cuit.selectedText().size(), 13);

        QLineEdit nombre;
        nombre.setMaxLength(5);
        nombre.setText(QStringLiteral("abc"));
        SeleccionarHastaLargo(&nombre);
        QCOMPARE(nombre.selectedText(), QStringLiteral("abc"));
    }

    void senalarError() {
        QWidget ventana;
        auto* otro = new QLineEdit(&ventana);
        auto* campo = new QLineEdit(&ventana);
        auto* capa = new QVBoxLayout(&ventana);
        capa->addWidget(otro);
        capa->addWidget(campo);
        ventana.show();
        QVERIFY(QTest::qWaitForWindowActive(&ventana));
        otro->setFocus();
        const QColor fondo = campo->palette().color(QPalette::Base);
        EspiaPaleta espia;
        campo->installEventFilter(&espia);

        QElapsedTimer reloj;
        reloj.start();
        SenalarError(campo);
        QVERIFY(reloj.elapsed() >= 390);
        const QColor rojo(255, 0, 0);
        QCOMPARE(espia.fondos, QList<QColor>({rojo, fondo, rojo, fondo}));
        QVERIFY(campo->hasFocus());
        // Vuelve a heredar la paleta de la ventana.
        QVERIFY(!campo->testAttribute(Qt::WA_SetPalette));
    }

    void senalarErrorCampoQueDesaparece() {
        auto* campo = new QLineEdit;
        campo->show();
        QTimer::singleShot(50, campo, [campo] { campo->deleteLater(); });
        QPointer<QLineEdit> vigia(campo);
        SenalarError(campo);
        QVERIFY(vigia.isNull());
    }
};

QTEST_MAIN(TstTecladoDecimal)
#include "tst_teclado_decimal.moc"

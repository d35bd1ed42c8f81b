// "Habilitación de Pagos a Cuenta" (frmHabilitacionPagos) manejada como la maneja el usuario: el
// agente por su C.U.I.T. y por el selector, el mes y el año, "Habilitar" y "Deshabilitar" con lo que
// queda en 8264ParAgen, los avisos; y el padrón (frmp110), que al guardar el agente con el domicilio
// corregido no le deshabilita los pagos a cuenta.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <memory>

#include "agents/ventanas/frmHabilitacionPagos.h"
#include "apoyo/entorno.h"
#include "apoyo/hijos.h"
#include "apoyo/modal.h"
#include "apoyo/teclado.h"
#include "common/ventanas/frmPContribuyentes.h"
#include "core/estado.h"
#include "core/mensajes.h"
#include "register/contribuyentes.h"
#include "register/ventanas/frmp110.h"
#include "register/ventanas/selectoractividades.h"

using namespace rvx;
using prueba::escribir;
using prueba::reemplazar;

namespace {

constexpr qint64 kAgente = 20123456786;
const QString kTitulo = QStringLiteral("Habilitación de Pagos a Cuenta");

QVariantList parAgen() {
    return bd().filas(QStringLiteral("SELECT nPeriPCta, nCodEstPC, nCorrePCta FROM [8264ParAgen] WHERE nCuit = ?"), {double(kAgente)}).value(0);
}

}  // namespace

class TstHabilitacion : public QObject {
    Q_OBJECT

    std::unique_ptr<prueba::Entorno> entorno_;
    std::unique_ptr<GrabadorMensajes> mensajes_;
    std::unique_ptr<frmHabilitacionPagos> f_;

    QLineEdit* campo(const char* n) const { return prueba::campo(f_.get(), QString::fromLatin1(n)); }
    QString texto(const char* n) const { return prueba::etiqueta(f_.get(), QString::fromLatin1(n))->text(); }
    QPushButton* boton(const char* n) const { return prueba::boton(f_.get(), QString::fromLatin1(n)); }

    void abrir() {
        f_ = std::make_unique<frmHabilitacionPagos>();
        f_->show();
        f_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f_.get()));
    }
    void escribirYSalir(const char* nombre, const QString& valor) { prueba::escribirYSalir(campo(nombre), valor); }
    // Un botón con el foco y Enter, como desde el teclado.
    void apretar(const char* nombre) {
        boton(nombre)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(boton(nombre), Qt::Key_Return);
    }
    QStringList avisos() const {
        QStringList r;
        for (const Mensaje& m : mensajes_->mostrados) r << m.titulo + QLatin1Char('|') + m.texto;
        return r;
    }

private slots:
    void init() {
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
        entorno_ = std::make_unique<prueba::Entorno>();
        entorno_->baseDeTrabajo();
        // Un agente, y un contribuyente directo que no es agente.
        bd().ejecutarGuion(QStringLiteral(
            "INSERT INTO [8264Con] (nCuit, cRazSoc, cTipoCont) VALUES (20123456786, 'AUTOMOTORES DEL SUR SA', 'D');"
            "INSERT INTO [8264Con] (nCuit, cRazSoc, cTipoCont) VALUES (30712345671, 'PANADERIA SIN AGENTE', 'D');"
            "INSERT INTO [8264ParAgen] (nCuit, nPeriPCta, nCodEstPC, nCorrePCta) VALUES (20123456786, 0, 0, 0);"));
        mensajes_ = std::make_unique<GrabadorMensajes>();
    }
    void cleanup() {
        f_.reset();
        mensajes_.reset();
        cerrarBaseDatos();
        entorno_.reset();
    }

    // Habilitar marzo de 2001 deja 32001 y 1; deshabilitar deja los dos en 0. El estado se lee al
    // salir del C.U.I.T. y después de cada botón.
    void habilitarYDeshabilitar() {
        abrir();
        QCOMPARE(f_->windowTitle(), kTitulo);
        escribirYSalir("msknCuit", QStringLiteral("20123456786"));
        QCOMPARE(texto("lblcRazSoc"), QStringLiteral("AUTOMOTORES DEL SUR SA"));
        QCOMPARE(texto("lblEstado"), QStringLiteral("No habilitado"));
        QVERIFY(campo("mskAno")->hasFocus());
        escribir(campo("mskAno"), QStringLiteral("2001"));
        QTest::keyClick(campo("mskAno"), Qt::Key_Return);
        QVERIFY(campo("mskMes")->hasFocus());
        escribir(campo("mskMes"), QStringLiteral("3"));
        QTest::keyClick(campo("mskMes"), Qt::Key_Return);
        apretar("cmdHabilitar");
        QVERIFY2(avisos().isEmpty(), qPrintable(avisos().join(u'\n')));
        QCOMPARE(parAgen(), (QVariantList{32001.0, 1.0, 0.0}));
        QCOMPARE(texto("lblEstado"), QStringLiteral("Habilitado desde 03/2001"));

        // Otro día se abre y lo muestra habilitado; diciembre reemplaza a marzo.
        f_.reset();
        abrir();
        escribirYSalir("msknCuit", QStringLiteral("20123456786"));
        QCOMPARE(texto("lblEstado"), QStringLiteral("Habilitado desde 03/2001"));
        reemplazar(campo("mskAno"), QStringLiteral("2026"));
        reemplazar(campo("mskMes"), QStringLiteral("12"));
        apretar("cmdHabilitar");
        QCOMPARE(parAgen(), (QVariantList{122026.0, 1.0, 0.0}));

        // Deshabilitar no pide mes ni año.
        reemplazar(campo("mskAno"), QString());
        reemplazar(campo("mskMes"), QString());
        apretar("cmdDeshabilitar");
        QVERIFY2(avisos().isEmpty(), qPrintable(avisos().join(u'\n')));
        QCOMPARE(parAgen(), (QVariantList{0.0, 0.0, 0.0}));
        QCOMPARE(texto("lblEstado"), QStringLiteral("No habilitado"));
    }

    // Lo que falta o está mal se avisa con el título del diálogo; el campo queda con el foco y la
    // base sin tocar.
    void avisosAlHabilitar_data() {
        QTest::addColumn<QString>("cuit");
        QTest::addColumn<QString>("anio");
        QTest::addColumn<QString>("mes");
        QTest::addColumn<QString>("aviso");
        QTest::addColumn<QString>("enfocado");
        QTest::newRow("C.U.I.T. errada") << "20123456787" << "2001" << "3" << "C.U.I.T. Inválido." << "msknCuit";
        QTest::newRow("sin C.U.I.T.") << "" << "2001" << "3" << "C.U.I.T. Inválido." << "msknCuit";
        QTest::newRow("año vacío") << "20123456786" << "" << "3" << "Año Inválido." << "mskAno";
        QTest::newRow("año de tres cifras") << "20123456786" << "201" << "3" << "Año Inválido." << "mskAno";
        QTest::newRow("mes 0") << "20123456786" << "2001" << "0" << "Mes Inválido." << "mskMes";
        QTest::newRow("mes 13") << "20123456786" << "2001" << "13" << "Mes Inválido." << "mskMes";
        QTest::newRow("mes vacío") << "20123456786" << "2001" << "" << "Mes Inválido." << "mskMes";
        QTest::newRow("no es agente") << "30712345671" << "2001" << "3" << "El contribuyente no es agente." << "msknCuit";
    }
    void avisosAlHabilitar() {
        QFETCH(QString, cuit);
        QFETCH(QString, anio);
        QFETCH(QString, mes);
        QFETCH(QString, aviso);
        QFETCH(QString, enfocado);
        abrir();
        reemplazar(campo("mskAno"), anio);
        reemplazar(campo("mskMes"), mes);
        reemplazar(campo("msknCuit"), cuit);
        // Un C.U.I.T. errado avisa también al dejar el campo; el aviso del botón es el último.
        QTest::mouseClick(boton("cmdHabilitar"), Qt::LeftButton);
        QVERIFY(!avisos().isEmpty());
        QCOMPARE(avisos().last(), kTitulo + QLatin1Char('|') + aviso);
        QCOMPARE(mensajes_->mostrados.last().icono, Icono::Critico);
        QTRY_VERIFY(campo(qPrintable(enfocado))->hasFocus());
        QCOMPARE(parAgen(), (QVariantList{0.0, 0.0, 0.0}));
        QCOMPARE(bd().escalar(QStringLiteral("SELECT count(*) FROM [8264ParAgen]")).toInt(), 1);
    }

    // Salir del C.U.I.T. con el dígito errado avisa en minúsculas, como los demás diálogos.
    void cuitErradoAlSalir() {
        abrir();
        escribirYSalir("msknCuit", QStringLiteral("20123456787"));
        QCOMPARE(avisos(), QStringList{kTitulo + QStringLiteral("|C.U.I.T. inválido.")});
        QTRY_VERIFY(campo("msknCuit")->hasFocus());
        QCOMPARE(texto("lblcRazSoc"), QString());
    }

    // Ctrl+C abre el selector de contribuyentes directos; lo elegido llena C.U.I.T., nombre y estado.
    void selector() {
        bd().ejecutar(QStringLiteral("UPDATE [8264ParAgen] SET nPeriPCta = 42001, nCodEstPC = 1"));
        abrir();
        reemplazar(campo("msknCuit"), QStringLiteral("3071"));
        int tipo = -1;
        prueba::cuandoAparezca([&](frmPContribuyentes* s) {
            tipo = s->TipoContribuyente();
            QLineEdit* buscar = prueba::campo(s, QStringLiteral("txtBuscar"));
            escribir(buscar, QStringLiteral("AUTO"));
            QTest::mouseClick(prueba::boton(s, QStringLiteral("cmdAceptar")), Qt::LeftButton);
        });
        QTest::keyClick(campo("msknCuit"), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(tipo, 0);
        QCOMPARE(campo("msknCuit")->text(), QStringLiteral("20-12345678-6"));
        QCOMPARE(texto("lblcRazSoc"), QStringLiteral("AUTOMOTORES DEL SUR SA"));
        QCOMPARE(texto("lblEstado"), QStringLiteral("Habilitado desde 04/2001"));
        QVERIFY(avisos().isEmpty());
    }

    // El padrón guarda el agente con otro domicilio y los pagos a cuenta siguen habilitados, con su
    // correlativo.
    void padronConserva() {
        padron::Contribuyente c;
        c.cuit = kAgente;
        c.razonSocial = QStringLiteral("AUTOMOTORES DEL SUR SA");
        c.codigoCalle = 20;
        c.nombreCalle = QStringLiteral("Belgrano");
        c.numero = 455;
        c.codigoLocalidad = 5001;
        QVERIFY(padron::grabarContribuyente(bd(), c, {{110010, QString(), 1.0}}, {}, false));
        bd().ejecutar(QStringLiteral("UPDATE [8264ParAgen] SET nPeriPCta = 32001, nCodEstPC = 1, nCorrePCta = 7, nPeriRet = 22001"));
        frmp110 registro;
        registro.show();
        registro.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&registro));
        QTRY_VERIFY(registro.selectorActividades()->arbolArmado());
        QLineEdit* cuit = prueba::campo(&registro, QStringLiteral("MECuit"));
        prueba::entrar(cuit);
        escribir(cuit, QStringLiteral("20123456786"));
        QTest::keyClick(cuit, Qt::Key_Return);
        QVERIFY(prueba::boton(&registro, QStringLiteral("CmdModificar"))->isEnabled());
        reemplazar(prueba::campo(&registro, QStringLiteral("MENro")), QStringLiteral("1234"));
        QTest::mouseClick(prueba::boton(&registro, QStringLiteral("CmdModificar")), Qt::LeftButton);
        QVERIFY2(avisos().isEmpty(), qPrintable(avisos().join(u'\n')));
        QCOMPARE(bd().escalar(QStringLiteral("SELECT nNroDom FROM [8264Con] WHERE nCuit = ?"), {double(kAgente)}).toDouble(), 1234.0);
        QCOMPARE(parAgen(), (QVariantList{32001.0, 1.0, 7.0}));
        QCOMPARE(bd().escalar(QStringLiteral("SELECT nPeriRet FROM [8264ParAgen]")).toDouble(), 22001.0);
    }
};

QTEST_MAIN(TstHabilitacion)
#include "tst_habilitacion.moc"

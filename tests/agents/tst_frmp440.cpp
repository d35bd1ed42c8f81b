// "Pagos a Cuenta" (frmP440) manejada como la maneja el usuario: el contribuyente por su C.U.I.T.,
// el comprador con el tipo "Cuit" que cambia la máscara y con otro tipo, el vehículo, la factura y
// los importes con la alícuota de las preferencias; los avisos al dejar un campo con el foco de vuelta;
// Agregar con y sin comprobante impreso (las copias salen como PDF en la carpeta de impresiones, sin
// impresora), abrir desde la grilla, modificar, la vista previa y eliminar con su pregunta; y lo
// guardado, leído de la base.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "agents/pagosacuenta.h"
#include "agents/ventanas/frmP440.h"
#include "apoyo/entorno.h"
#include "apoyo/hijos.h"
#include "apoyo/impresos.h"
#include "apoyo/lecturapdf.h"
#include "apoyo/modal.h"
#include "apoyo/teclado.h"
#include "common/codigos.h"
#include "common/importes.h"
#include "core/configuracion.h"
#include "core/estado.h"
#include "core/mensajes.h"
#include "core/reloj.h"
#include "register/contribuyentes.h"

using namespace rvx;
using prueba::escribir;
using prueba::reemplazar;

namespace {

constexpr qint64 kAgente = 20123456786;
constexpr qint64 kOtroAgente = 30500010912;
const QString kTitulo = QStringLiteral("Pagos a Cuenta");
const QString kAvisoCopia = QStringLiteral("La copia se guardó como PDF en:\n");

// La fila guardada de una factura A ("1") o B ("2"), con la fecha de pago.
QVariantList guardado(const char* tipo, const char* factura) {
    return bd().filas(QStringLiteral("SELECT cNombre, nTipDocum, nDocum, cMarca, cModelo, cMotor, cChasis, cTipFact, FecFact, nTotFact, "
                                     "nMontoImp, nAlicuota, nImpuesto, nAdicional, FecPago FROM [8264PagCta] WHERE nCuit = ? AND cTipFact = ? AND cFact = ?"),
                      {double(kAgente), QString::fromLatin1(tipo), QString::fromLatin1(factura)})
        .value(0);
}
int pagos() { return bd().escalar(QStringLiteral("SELECT count(*) FROM [8264PagCta]")).toInt(); }

}  // namespace

class TstFrmp440 : public QObject {
    Q_OBJECT

    std::unique_ptr<prueba::Entorno> entorno_;
    std::unique_ptr<GrabadorMensajes> mensajes_;
    std::unique_ptr<frmP440> f_;
    QString carpetaPDF_;

    QLineEdit* campo(const char* n) const { return prueba::campo(f_.get(), QString::fromLatin1(n)); }
    QString texto(const char* n) const { return prueba::etiqueta(f_.get(), QString::fromLatin1(n))->text(); }
    QPushButton* boton(const char* n) const { return prueba::boton(f_.get(), QString::fromLatin1(n)); }
    QComboBox* lista(const char* n) const { return prueba::hijo<QComboBox>(f_.get(), QString::fromLatin1(n)); }
    QTableView* grilla() const { return prueba::hijo<QTableView>(f_.get(), QStringLiteral("dbgComprobantes")); }
    QString foco() const { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); }

    void abrir() {
        f_ = std::make_unique<frmP440>();
        f_->show();
        f_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f_.get()));
    }
    void escribirYSalir(const char* nombre, const QString& valor) { prueba::escribirYSalir(campo(nombre), valor); }
    void elegirContribuyente() {
        escribirYSalir("msknCuit", QStringLiteral("20123456786"));
        QCOMPARE(texto("lblContribuyente"), QStringLiteral("AUTOMOTORES DEL SUR SA"));
    }
    // Un tipo de documento (0 DNI ... 4 Cuit) con las flechas.
    void elegirTipo(int indice) {
        QComboBox* c = lista("cboTipDocum");
        c->setFocus(Qt::TabFocusReason);
        QTest::keyClick(c, Qt::Key_Home);
        for (int i = 0; i < indice; ++i) QTest::keyClick(c, Qt::Key_Down);
    }
    // Factura A (Inicio) o B (Fin), con el teclado.
    void elegirFactura(bool b) {
        QComboBox* c = lista("cbocTipFact");
        c->setFocus(Qt::TabFocusReason);
        QTest::keyClick(c, b ? Qt::Key_End : Qt::Key_Home);
        QCOMPARE(c->currentText(), b ? QStringLiteral("Factura B") : QStringLiteral("Factura A"));
    }
    // El comprador con DNI, el vehículo y la factura del 15/03/2001.
    void cargarComprador(const QString& factura, bool facturaB = false) {
        reemplazar(campo("txtcNombre"), QStringLiteral("PÉREZ JUAN CARLOS"));
        elegirTipo(0);
        reemplazar(campo("msknDocum"), QStringLiteral("23456789"));
        reemplazar(campo("txtcMarca"), QStringLiteral("RASTRO"));
        reemplazar(campo("txtcModelo"), QStringLiteral("SEDAN 1.6"));
        reemplazar(campo("txtcMotor"), QStringLiteral("MT-99812"));
        reemplazar(campo("txtcChasis"), QStringLiteral("CH-556677"));
        elegirFactura(facturaB);
        reemplazar(campo("mskcComp"), factura);
        escribirYSalir("mskFecFact", QStringLiteral("15032001"));
    }
    // La fila de la grilla con esa factura A, abierta con Enter.
    void abrirFila(const QString& factura) {
        QAbstractItemModel* m = grilla()->model();
        int fila = -1;
        for (int i = 0; i < m->rowCount(); ++i)
            if (m->index(i, 0).data().toString() == factura && m->index(i, 1).data().toString() == QLatin1String("Factura A")) fila = i;
        QVERIFY2(fila >= 0, qPrintable(factura));
        QVERIFY(grilla()->isEnabled());
        grilla()->setFocus();
        grilla()->setCurrentIndex(m->index(fila, 3));
        QTest::keyClick(grilla(), Qt::Key_Return);
        QCOMPARE(boton("CmdSalir")->text(), QStringLiteral("Cancelar"));
    }
    // Las copias que salieron, en orden: cada una avisó dónde quedó su PDF.
    QStringList copias() const {
        QStringList r;
        for (const Mensaje& m : mensajes_->mostrados)
            if (m.texto.startsWith(kAvisoCopia)) r << m.texto.mid(kAvisoCopia.size());
        return r;
    }
    QStringList avisos() const {
        QStringList r;
        for (const Mensaje& m : mensajes_->mostrados)
            if (!m.texto.startsWith(kAvisoCopia)) r << m.titulo + QLatin1Char('|') + m.texto;
        return r;
    }

private slots:
    void init() {
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
        entorno_ = std::make_unique<prueba::Entorno>();
        entorno_->baseDeTrabajo();
        prueba::copiarPlantillas(entorno_->carpetaApp());
        carpetaPDF_ = entorno_->ruta(QStringLiteral("impresiones"));
        escribirPerfil(kSeccionConfig, QStringLiteral("CarpetaPDF"), carpetaPDF_);
        fijarHoy(QDate(2001, 4, 2));
        // Dos agentes: la ventana abre sin ninguno elegido.
        bd().ejecutarGuion(QStringLiteral(
            "INSERT INTO [8264Con] (nCuit, cRazSoc, cTipoCont, cNomCalle, nNroDom, nCodLoc) VALUES (20123456786, 'AUTOMOTORES DEL SUR SA', 'D',"
            " 'SAN MARTIN', 1250, (SELECT MIN(nCodLoc) FROM [8264Loca]));"
            "INSERT INTO [8264Con] (nCuit, cRazSoc, cTipoCont) VALUES (30500010912, 'OTRO AGENTE SRL', 'D');"
            "INSERT INTO [8264ParAgen] (nCuit) VALUES (20123456786);"
            "INSERT INTO [8264ParAgen] (nCuit) VALUES (30500010912);"
            "UPDATE [8264Pref] SET nAlicPCta = 1.5;"));
        mensajes_ = std::make_unique<GrabadorMensajes>();
    }
    void cleanup() {
        f_.reset();
        mensajes_.reset();
        fijarHoy(QDate());
        cerrarBaseDatos();
        entorno_.reset();
        QLocale::setDefault(QLocale::c());
    }

    // Con un solo agente abre con él elegido y sus pagos en la grilla; la tabla de facturas vive
    // mientras la ventana está abierta.
    void unSoloAgente() {
        bd().ejecutar(QStringLiteral("DELETE FROM [8264ParAgen] WHERE nCuit = ?"), {double(kOtroAgente)});
        pagosacuenta::Pago p;
        p.cuit = Cuit(kAgente);
        p.nombre = QStringLiteral("GÓMEZ ANA");
        p.factura = QStringLiteral("000100000001");
        p.fecha = QDate(2001, 3, 1);
        p.base = 1000;
        p.alicuota = 1.5;
        QCOMPARE(pagosacuenta::AgregarPago(bd(), p), pagosacuenta::Grabado::Bien);
        abrir();
        QCOMPARE(f_->windowTitle(), kTitulo);
        QCOMPARE(campo("msknCuit")->text(), QStringLiteral("20-12345678-6"));
        QCOMPARE(texto("lblContribuyente"), QStringLiteral("AUTOMOTORES DEL SUR SA"));
        QCOMPARE(grilla()->model()->rowCount(), 1);
        QCOMPARE(grilla()->model()->index(0, 1).data().toString(), QStringLiteral("Factura A"));
        QCOMPARE(grilla()->model()->index(0, 2).data().toString(), QStringLiteral("02/04/2001"));
        QCOMPARE(grilla()->model()->index(0, 4).data().toString(), FormatoImporte(15));
        QVERIFY(boton("cmdAgregar")->isEnabled());
        QCOMPARE(bd().escalar(QStringLiteral("SELECT count(*) FROM [8264Facturas]")).toInt(), 2);
        f_.reset();
        QCOMPARE(bd().escalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = '8264Facturas'")).toInt(), 0);
    }

    // Lo mal escrito se avisa al dejar el campo, con su título, y el foco vuelve a él; lo aceptable
    // deja pasar.
    void avisosAlSalir_data() {
        QTest::addColumn<bool>("conContribuyente");
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("escrito");
        QTest::addColumn<QStringList>("esperados");
        const QString t = kTitulo + QLatin1Char('|');
        QTest::newRow("C.U.I.T. con dígito errado") << false << "msknCuit" << "20123456787" << QStringList{t + "C.U.I.T. inválido."};
        QTest::newRow("C.U.I.T. que no está") << false << "msknCuit" << "30712345671" << QStringList{t + "Contribuyente no encontrado."};
        QTest::newRow("comprobante con letras") << true << "mskcComp" << "12ab34" << QStringList{t + "Número de comprobante no válido."};
        QTest::newRow("comprobante corto") << true << "mskcComp" << "00010000012" << QStringList{t + "Número de comprobante no válido."};
        QTest::newRow("factura del 31/02") << true << "mskFecFact" << "31022001" << QStringList{t + "Fecha no válida."};
        QTest::newRow("factura del mes 13") << true << "mskFecFact" << "15132000" << QStringList{t + "Fecha no válida."};
        QTest::newRow("factura de mañana") << true << "mskFecFact" << "03042001" << QStringList{t + "Fecha no válida."};
        QTest::newRow("factura de hoy") << true << "mskFecFact" << "02042001" << QStringList{};
        QTest::newRow("cheque del 31/02") << true << "mskFecha" << "31022001" << QStringList{t + "Fecha no válida."};
        QTest::newRow("cheque de mañana") << true << "mskFecha" << "03042001" << QStringList{};
        QTest::newRow("C.U.I.T. del comprador errada") << true << "msknDocum" << "20123456787" << QStringList{"Error |Dígito no válido"};
        QTest::newRow("C.U.I.T. del comprador buena") << true << "msknDocum" << "20123456786" << QStringList{};
    }
    void avisosAlSalir() {
        QFETCH(bool, conContribuyente);
        QFETCH(QString, nombre);
        QFETCH(QString, escrito);
        QFETCH(QStringList, esperados);
        abrir();
        QCOMPARE(padron::digitos(campo("msknCuit")->text()), QString());  // dos agentes: ninguno elegido
        QVERIFY(!boton("cmdAgregar")->isEnabled());
        if (conContribuyente) elegirContribuyente();
        QVERIFY(avisos().isEmpty());
        QLineEdit* c = campo(qPrintable(nombre));
        reemplazar(c, escrito);
        QTest::keyClick(c, Qt::Key_Return);
        QCOMPARE(avisos(), esperados);
        if (esperados.isEmpty()) QVERIFY(!c->hasFocus());
        else QTRY_VERIFY(c->hasFocus());
        if (nombre == QLatin1String("mskcComp")) QCOMPARE(c->text().remove(QLatin1Char('-')).trimmed(), escrito.remove(QRegularExpression(QStringLiteral("[a-z]"))));
    }

    // El tipo "Cuit" (el de entrada) pide la máscara de C.U.I.T.; otro tipo, la de documento, y el
    // número escrito se borra al cambiar. "Otros" acepta el número vacío.
    void tipoDeDocumentoCambiaLaMascara() {
        abrir();
        elegirContribuyente();
        QComboBox* tipo = lista("cboTipDocum");
        QCOMPARE(tipo->currentText(), QStringLiteral("Cuit"));
        QVERIFY(campo("msknDocum")->inputMask().startsWith(QStringLiteral("99-99999999-9")));
        reemplazar(campo("msknDocum"), QStringLiteral("20123456786"));
        QCOMPARE(campo("msknDocum")->text(), QStringLiteral("20-12345678-6"));
        elegirTipo(0);
        QCOMPARE(tipo->currentText(), QStringLiteral("DNI"));
        QVERIFY(campo("msknDocum")->inputMask().startsWith(QStringLiteral("99999999")));
        QCOMPARE(padron::digitos(campo("msknDocum")->text()), QString());
        reemplazar(campo("msknDocum"), QStringLiteral("123456789"));
        QCOMPARE(campo("msknDocum")->text(), QStringLiteral("12345678"));  // ocho cifras como mucho
        elegirTipo(3);
        QCOMPARE(tipo->currentText(), QStringLiteral("Otros"));
        // Otros sin número pasa de los controles del comprador; el siguiente que falta es la marca.
        reemplazar(campo("msknDocum"), QString());
        reemplazar(campo("txtcNombre"), QStringLiteral("GÓMEZ ANA"));
        QTest::mouseClick(boton("cmdAgregar"), Qt::LeftButton);
        QCOMPARE(avisos(), QStringList{"Error.|Ingrese Marca."});
        QTRY_VERIFY(campo("txtcMarca")->hasFocus());
        // Con DNI el número hace falta.
        mensajes_->mostrados.clear();
        elegirTipo(0);
        QTest::mouseClick(boton("cmdAgregar"), Qt::LeftButton);
        QCOMPARE(avisos(), QStringList{"Error.|Ingrese Número de documento."});
        QTRY_VERIFY(campo("msknDocum")->hasFocus());
        QCOMPARE(pagos(), 0);
    }

    // Alta, apertura desde la grilla, modificación, vista previa y baja, con los importes en el
    // formato de cada locale.
    void altaModificacionYBaja_data() {
        QTest::addColumn<QLocale>("locale");
        QTest::newRow("coma decimal") << QLocale(QLocale::Spanish, QLocale::Argentina);
        QTest::newRow("punto decimal") << QLocale(QLocale::English, QLocale::UnitedStates);
    }
    void altaModificacionYBaja() {
        QFETCH(QLocale, locale);
        QLocale::setDefault(locale);
        abrir();
        elegirContribuyente();
        QCOMPARE(texto("lblnAlicuota"), FormatoImporte(1.5));
        QVERIFY(boton("cmdAgregar")->isEnabled());
        for (const char* b : {"cmdModificar", "cmdEliminar", "cmdVistaPrevia", "cmdImprimir"}) QVERIFY(!boton(b)->isEnabled());
        cargarComprador(QStringLiteral("000300004567"));

        // Base 0: el total a depositar es 0 y no se graba.
        reemplazar(campo("msknTotFact"), QStringLiteral("60500"));
        reemplazar(campo("msknMontoImp"), QStringLiteral("0"));
        QTest::keyClick(campo("msknMontoImp"), Qt::Key_Tab);
        QCOMPARE(texto("lblnTotalADepositar"), FormatoImporte(0));
        QTest::mouseClick(boton("cmdAgregar"), Qt::LeftButton);
        QCOMPARE(avisos(), QStringList{"RVX-Varno|El Total a Depositar debe ser mayor que 0"});
        QCOMPARE(pagos(), 0);

        // 50.000 al 1,50: 750 + 75 = 825. El decimal se escribe con el punto del teclado numérico.
        mensajes_->mostrados.clear();
        reemplazar(campo("msknMontoImp"), QStringLiteral("50000.00"));
        QCOMPARE(texto("lblnImpuesto"), FormatoImporte(750));
        QCOMPARE(texto("lblnAdicional"), FormatoImporte(75));
        QCOMPARE(texto("lblnTotalADepositar"), FormatoImporte(825));
        QTest::keyClick(campo("msknMontoImp"), Qt::Key_Tab);
        QCOMPARE(campo("msknMontoImp")->text(), FormatoImporte(50000));
        QCOMPARE(campo("msknTotFact")->text(), FormatoImporte(60500));
        reemplazar(campo("mskChequeNo"), QStringLiteral("12345678"));
        reemplazar(campo("mskChequeBanco"), QStringLiteral("NACION"));

        // Sin comprobante: queda grabado con la fecha de hoy como fecha de pago, y la pantalla limpia.
        mensajes_->responder(No);
        QTest::mouseClick(boton("cmdAgregar"), Qt::LeftButton);
        QCOMPARE(avisos(), QStringList{"Imprimir|¿Desea imprimir comprobante?"});
        QCOMPARE(mensajes_->mostrados[0].icono, Icono::Pregunta);
        QCOMPARE(mensajes_->mostrados[0].botones, Botones::SiNo);
        QVERIFY(copias().isEmpty());
        QCOMPARE(guardado("1", "000300004567"),
                 (QVariantList{QStringLiteral("PÉREZ JUAN CARLOS"), 1.0, 23456789.0, QStringLiteral("RASTRO"), QStringLiteral("SEDAN 1.6"),
                               QStringLiteral("MT-99812"), QStringLiteral("CH-556677"), QStringLiteral("1"), QStringLiteral("2001-03-15"), 60500.0,
                               50000.0, 1.5, 750.0, 75.0, QStringLiteral("2001-04-02")}));
        QCOMPARE(grilla()->model()->rowCount(), 1);
        QCOMPARE(grilla()->model()->index(0, 3).data().toString(), QStringLiteral("PÉREZ JUAN CARLOS"));
        QCOMPARE(grilla()->model()->index(0, 4).data().toString(), FormatoImporte(750));
        QCOMPARE(campo("txtcNombre")->text(), QString());
        QCOMPARE(campo("msknMontoImp")->text(), FormatoImporte(0));
        QCOMPARE(lista("cboTipDocum")->currentText(), QStringLiteral("Cuit"));

        // La misma factura otra vez: la base la rechaza como repetida y el número queda señalado.
        mensajes_->mostrados.clear();
        cargarComprador(QStringLiteral("000300004567"));
        reemplazar(campo("msknTotFact"), QStringLiteral("1000"));
        reemplazar(campo("msknMontoImp"), QStringLiteral("1000"));
        mensajes_->responder(Cancelar);
        QTest::mouseClick(boton("cmdAgregar"), Qt::LeftButton);
        QCOMPARE(pagos(), 1);
        QVERIFY(!avisos().contains(QStringLiteral("Imprimir|¿Desea imprimir comprobante?")));
        QTRY_VERIFY(campo("mskcComp")->hasFocus());

        // Factura B con comprobante: salen las dos copias, "Para RVX" y "Para Contribuyente".
        mensajes_->mostrados.clear();
        elegirFactura(true);
        reemplazar(campo("mskChequeBanco"), QStringLiteral("GALICIA"));
        mensajes_->responder(Si);
        QTest::mouseClick(boton("cmdAgregar"), Qt::LeftButton);
        QCOMPARE(avisos(), QStringList{"Imprimir|¿Desea imprimir comprobante?"});
        const QStringList pdfs = copias();
        QCOMPARE(pdfs.size(), 2);
        QVERIFY(prueba::textoPDF(pdfs[0]).contains(QStringLiteral("Para RVX")));
        QVERIFY(prueba::textoPDF(pdfs[0]).contains(QStringLiteral("GALICIA")));
        QVERIFY(prueba::textoPDF(pdfs[1]).contains(QStringLiteral("Para Contribuyente")));
        QCOMPARE(guardado("2", "000300004567").value(0), QVariant(QStringLiteral("PÉREZ JUAN CARLOS")));
        QCOMPARE(guardado("1", "000300004567").value(9), QVariant(60500.0));  // la A sigue igual
        QCOMPARE(pagos(), 2);
        QCOMPARE(grilla()->model()->rowCount(), 2);
        QVERIFY(boton("cmdAgregar")->isEnabled());
        QCOMPARE(boton("CmdSalir")->text(), QStringLiteral("&Salir"));

        // Abrir la A desde la grilla: los campos como se guardaron, el estado de pago abierto.
        mensajes_->mostrados.clear();
        abrirFila(QStringLiteral("000300004567"));
        QCOMPARE(campo("txtcNombre")->text(), QStringLiteral("PÉREZ JUAN CARLOS"));
        QVERIFY(campo("txtcNombre")->hasFocus());
        QCOMPARE(lista("cboTipDocum")->currentText(), QStringLiteral("DNI"));
        QCOMPARE(campo("msknDocum")->text(), QStringLiteral("23456789"));
        QCOMPARE(lista("cbocTipFact")->currentText(), QStringLiteral("Factura A"));
        QCOMPARE(campo("mskcComp")->text(), QStringLiteral("0003-00004567"));
        QCOMPARE(campo("mskFecFact")->text(), QStringLiteral("15/03/2001"));
        QCOMPARE(campo("msknTotFact")->text(), FormatoImporte(60500));
        QCOMPARE(texto("lblnTotalADepositar"), FormatoImporte(825));
        QVERIFY(!boton("cmdAgregar")->isEnabled());
        QVERIFY(!grilla()->isEnabled());
        for (const char* b : {"cmdModificar", "cmdEliminar", "cmdVistaPrevia", "cmdImprimir"}) QVERIFY(boton(b)->isEnabled());

        // La vista previa muestra una sola copia y no deja nada impreso.
        int paginas = -1;
        prueba::cuandoAparezca([&](QPrintPreviewDialog* vista) {
            auto* w = vista->findChild<QPrintPreviewWidget*>();
            paginas = w ? w->pageCount() : -1;
            vista->close();
        });
        QTest::mouseClick(boton("cmdVistaPrevia"), Qt::LeftButton);
        QCOMPARE(paginas, 1);
        QVERIFY2(mensajes_->mostrados.isEmpty(), qPrintable(mensajes_->textos().join(u'\n')));
        QCOMPARE(boton("CmdSalir")->text(), QStringLiteral("Cancelar"));
        f_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f_.get()));

        // Modificar otro día: el modelo y la base cambian, la fecha de pago no; vuelve al alta.
        fijarHoy(QDate(2001, 4, 9));
        reemplazar(campo("txtcModelo"), QStringLiteral("SEDAN 2.0"));
        reemplazar(campo("msknMontoImp"), QStringLiteral("40000"));
        QCOMPARE(texto("lblnTotalADepositar"), FormatoImporte(660));
        QTest::mouseClick(boton("cmdModificar"), Qt::LeftButton);
        QVERIFY2(avisos().isEmpty(), qPrintable(avisos().join(u'\n')));
        const QVariantList m = guardado("1", "000300004567");
        QCOMPARE(m.value(4), QVariant(QStringLiteral("SEDAN 2.0")));
        QCOMPARE(m.mid(10), (QVariantList{40000.0, 1.5, 600.0, 60.0, QStringLiteral("2001-04-02")}));
        QCOMPARE(pagos(), 2);
        QVERIFY(boton("cmdAgregar")->isEnabled());
        QCOMPARE(campo("txtcNombre")->text(), QString());

        // Cancelar deja la pantalla como para un alta sin tocar nada.
        abrirFila(QStringLiteral("000300004567"));
        QTest::mouseClick(boton("CmdSalir"), Qt::LeftButton);
        QVERIFY(f_->isVisible());
        QCOMPARE(boton("CmdSalir")->text(), QStringLiteral("&Salir"));
        QCOMPARE(campo("txtcNombre")->text(), QString());

        // Eliminar pregunta; Cancelar no borra, Aceptar sí.
        abrirFila(QStringLiteral("000300004567"));
        mensajes_->responder(Cancelar);
        QTest::mouseClick(boton("cmdEliminar"), Qt::LeftButton);
        QCOMPARE(avisos(), QStringList{"Eliminar|El comprobante (0003-00004567) será eliminado permanentemente."});
        QCOMPARE(mensajes_->mostrados[0].botones, Botones::AceptarCancelar);
        QCOMPARE(pagos(), 2);
        QVERIFY(boton("cmdAgregar")->isEnabled());
        abrirFila(QStringLiteral("000300004567"));
        mensajes_->responder(Aceptar);
        QTest::mouseClick(boton("cmdEliminar"), Qt::LeftButton);
        QCOMPARE(pagos(), 1);
        QCOMPARE(bd().escalar(QStringLiteral("SELECT cTipFact FROM [8264PagCta]")).toString(), QStringLiteral("2"));
        QCOMPARE(grilla()->model()->rowCount(), 1);
        QCOMPARE(grilla()->model()->index(0, 1).data().toString(), QStringLiteral("Factura B"));
    }

    // "&Imprimir" en un pago abierto graba lo cambiado y saca las dos copias, con los códigos del
    // pago guardado leídos de las páginas.
    void imprimirAbierto() {
        REQUIERE("pdftotext", "poppler-utils");
        REQUIERE("pdftoppm", "poppler-utils");
        REQUIERE("ZXingReader", "zxing-cpp-tools");
        abrir();
        elegirContribuyente();
        cargarComprador(QStringLiteral("000300004567"));
        reemplazar(campo("msknTotFact"), QStringLiteral("60500"));
        reemplazar(campo("msknMontoImp"), QStringLiteral("50000"));
        mensajes_->responder(No);
        QTest::mouseClick(boton("cmdAgregar"), Qt::LeftButton);
        abrirFila(QStringLiteral("000300004567"));
        reemplazar(campo("txtcMotor"), QStringLiteral("MT-11111"));
        mensajes_->mostrados.clear();
        QTest::mouseClick(boton("cmdImprimir"), Qt::LeftButton);
        QVERIFY2(avisos().isEmpty(), qPrintable(avisos().join(u'\n')));
        QCOMPARE(guardado("1", "000300004567").value(5), QVariant(QStringLiteral("MT-11111")));
        const QStringList pdfs = copias();
        QCOMPARE(pdfs.size(), 2);
        const auto p = pagosacuenta::LeerPago(bd(), Cuit(kAgente), QStringLiteral("1"), QStringLiteral("000300004567"));
        QVERIFY(p);
        QVERIFY(pagosacuenta::TextoPDF417(*p).contains(QStringLiteral("MT-11111")));
        for (const QString& pdf : pdfs) {
            QTemporaryDir dir;
            const QString png = prueba::rasterizar(pdf, dir.path(), 1);
            QCOMPARE(prueba::leerCodigo(png, QStringLiteral("Code128")), QByteArray("231" "20123456786" "2001" "03" "00000082500" "00000000" "0"));
            QCOMPARE(prueba::leerCodigo(png, QStringLiteral("PDF417")), TextoAnsi(pagosacuenta::TextoPDF417(*p)));
        }
        QVERIFY(boton("cmdAgregar")->isEnabled());
        QCOMPARE(boton("CmdSalir")->text(), QStringLiteral("&Salir"));
    }

    // Cambiar el C.U.I.T. con un contribuyente a la vista vacía la grilla y los campos.
    void otroCuitLimpia() {
        abrir();
        elegirContribuyente();
        cargarComprador(QStringLiteral("000300004567"));
        reemplazar(campo("msknMontoImp"), QStringLiteral("1000"));
        mensajes_->responder(No);
        QTest::mouseClick(boton("cmdAgregar"), Qt::LeftButton);
        QCOMPARE(grilla()->model()->rowCount(), 1);
        reemplazar(campo("txtcNombre"), QStringLiteral("A MEDIO ESCRIBIR"));
        reemplazar(campo("msknCuit"), QStringLiteral("3"));
        QCOMPARE(texto("lblContribuyente"), QString());
        QCOMPARE(grilla()->model()->rowCount(), 0);
        QCOMPARE(campo("txtcNombre")->text(), QString());
        QVERIFY(!boton("cmdAgregar")->isEnabled());
        escribirYSalir("msknCuit", QStringLiteral("30500010912"));
        QCOMPARE(texto("lblContribuyente"), QStringLiteral("OTRO AGENTE SRL"));
        QCOMPARE(grilla()->model()->rowCount(), 0);
    }
};

QTEST_MAIN(TstFrmp440)
#include "tst_frmp440.moc"

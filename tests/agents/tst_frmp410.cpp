// "Retenciones" (frmp410) manejada como la maneja el usuario: sucursal y número, proveedor, concepto
// e importes, pago, Agregar con y sin totales que coinciden, búsqueda de un número que no existe.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

#include "agents/ventanas/frmp410.h"
#include "apoyo/controles.h"
#include "apoyo/entorno.h"
#include "apoyo/teclado.h"
#include "core/estado.h"
#include "core/mensajes.h"
#include "core/reloj.h"

using namespace rvx;
using prueba::enter;
using prueba::foco;
using prueba::reemplazar;

// Each test slot gets a fresh environment, database rows and window from init, and cleanup tears
// them down, so no slot depends on data left by another.
class TstFrmp410 : public QObject {
    Q_OBJECT

    std::unique_ptr<prueba::Entorno> entorno_;
    // Declared after entorno_, so reverse destruction order would drop the window first; cleanup
    // also resets it explicitly before the database is closed.
    std::unique_ptr<frmp410> ventana_;

    template <class T>
    T* control(const char* nombre) { return prueba::control<T>(ventana_.get(), nombre); }
    QLineEdit* campo(const char* nombre) { return control<QLineEdit>(nombre); }
    QPushButton* boton(const char* nombre) { return control<QPushButton>(nombre); }
    // Row count of the retention grid, used after a save to check that the new certificate
    // appears.
    int filasGrilla() { return control<QTableView>("DBGReten")->model()->rowCount(); }

    // Sucursal 00 y el número propuesto: la pantalla queda para un certificado nuevo.
    void nuevoCertificado() {
        // Branch 00 plus Enter makes the window propose the next number, which is 1 with no saved
        // retentions; a second Enter accepts it and moves focus to the supplier C.U.I.T.
        reemplazar(campo("mskSucursal"), QStringLiteral("00"));
        enter();
        QCOMPARE(campo("MEComp")->text(), QStringLiteral("1"));
        enter();
        QCOMPARE(foco(), QStringLiteral("MECuitP"));
        QVERIFY(boton("CmdAgregar")->isEnabled());
    }

private slots:
    // The Spanish (Argentina) default locale gives the decimal comma and thousands dot that the
    // amount checks expect, as in "1.000,00".
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina)); }

    void init() {
        entorno_ = std::make_unique<prueba::Entorno>();
        entorno_->baseDeTrabajo();
        // A fixed date keeps any date-dependent behaviour repeatable between runs.
        fijarHoy(QDate(2024, 3, 15));
        bd().ejecutar(QStringLiteral("INSERT INTO [8264Con] (nCuit, cRazSoc, cTipoCont, cNomCalle, nNroDom) "
                                     "VALUES (20123456786, 'BODEGAS DEL SOL SA', 'D', 'SAN MARTIN', 1250)"));
        // Only the first contributor is listed as an agent, so the window opens with it; the
        // second exists only to be used as the supplier.
        bd().ejecutar(QStringLiteral("INSERT INTO [8264ParAgen] (nCuit) VALUES (20123456786)"));
        bd().ejecutar(QStringLiteral("INSERT INTO [8264Con] (nCuit, cRazSoc, cTipoCont, cNomCalle, nNroDom, cPisoDom, cDeptoDom, "
                                     "cBarrioDom) VALUES (30500010912, 'FINCA LOS ALAMOS SRL', 'I', 'BELGRANO', 77, '', '', 'NORTE')"));
        // The window is built after the rows exist, because cargaConUnAgente checks what it shows
        // right on opening.
        ventana_ = std::make_unique<frmp410>();
        ventana_->show();
        ventana_->activateWindow();
        // The keyboard helpers act on the focused widget, so the test waits until the window is
        // active.
        QVERIFY(QTest::qWaitForWindowActive(ventana_.get()));
    }

    void cleanup() {
        ventana_.reset();
        // An invalid date clears the fixed day so it does not carry into later code.
        fijarHoy(QDate());
        cerrarBaseDatos();
        entorno_.reset();
    }

    // Con un solo agente la ventana abre con él y el número que sigue; los botones apagados.
    void cargaConUnAgente() {
        QCOMPARE(campo("MECuit")->text(), QStringLiteral("20-12345678-6"));
        QCOMPARE(control<QLabel>("LblRazon")->text(), QStringLiteral("BODEGAS DEL SOL SA"));
        QCOMPARE(campo("MEComp")->text(), QStringLiteral("1"));
        for (const char* b : {"CmdAgregar", "CmdModificar", "CmdAnular", "cmdVistaPrevia", "cmdImprimir"}) QVERIFY(!boton(b)->isEnabled());
        QVERIFY(!campo("MEMonto")->isEnabled());
        // The concept list starts on code 11, whose rate of 2,50 is checked again in
        // conceptoPorTonelada.
        QCOMPARE(control<QComboBox>("ComboCpto")->currentData().toInt(), 11);
    }

    // Tasa 2,5 sobre 1.000: 25,00 + 2,50 = 27,50; un pago de 27,00 se rechaza, uno de 27,50 se graba.
    void altaConPago() {
        // Records each message the window shows and answers questions with the reply set
        // beforehand.
        GrabadorMensajes mensajes;
        nuevoCertificado();
        reemplazar(campo("MECuitP"), QStringLiteral("30500010912"));
        enter();
        QCOMPARE(campo("TxtRazonP")->text(), QStringLiteral("FINCA LOS ALAMOS SRL"));
        QCOMPARE(campo("TxtDom")->text(), QStringLiteral("BELGRANO 77   NORTE"));
        reemplazar(campo("MEMonto"), QStringLiteral("1000"));
        reemplazar(campo("MEPagoE"), QStringLiteral("27"));
        // Trace: 1000 at 2,5% gives 25,00 of tax, a tenth of that gives 2,50 additional, for
        // 27,50; a payment of 27 differs, so Agregar refuses.
        QCOMPARE(campo("MEMonto")->text(), QStringLiteral("1.000,00"));
        QCOMPARE(campo("MEImpuesto")->text(), QStringLiteral("25,00"));
        QCOMPARE(campo("MEAdicional")->text(), QStringLiteral("2,50"));
        QCOMPARE(campo("TxtTotalR")->text(), QStringLiteral("27,50"));
        QTest::mouseClick(boton("CmdAgregar"), Qt::LeftButton);
        QCOMPARE(mensajes.textos(), QStringList{QStringLiteral("Totales no Coinciden.")});
        // A rejected save leaves the retention table empty.
        QCOMPARE(bd().escalar(QStringLiteral("SELECT count(*) FROM [8264Reten]")).toInt(), 0);

        // Cleared so the following checks see only the messages from the second attempt.
        mensajes.mostrados.clear();
        reemplazar(campo("MEPagoE"), QStringLiteral("27,50"));
        // Answers No to the print question, so the save completes without printing.
        mensajes.responder(No);
        QTest::mouseClick(boton("CmdAgregar"), Qt::LeftButton);
        QCOMPARE(mensajes.textos().last(), QStringLiteral("Desea continuar con la Impresión?"));
        const auto f = bd().filas(QStringLiteral("SELECT nRet, nCuit3, nImpuesto, nAdicional, nImpEvo, cCodComp, nCheque FROM [8264Reten]"));
        QCOMPARE(f.size(), 1);
        // Numeric columns come back as doubles; the code and cheque columns hold a single space
        // when left empty.
        QCOMPARE(f[0], (QVariantList{1.0, 30500010912.0, 25.0, 2.5, 27.5, QStringLiteral(" "), QStringLiteral(" ")}));
        QCOMPARE(filasGrilla(), 1);
        // Queda lista para el siguiente: en la sucursal, sin número, sin órdenes.
        QCOMPARE(foco(), QStringLiteral("mskSucursal"));
        QVERIFY(campo("MEComp")->text().isEmpty());
        QVERIFY(!boton("CmdAgregar")->isEnabled());
    }

    // Concepto 22: 150 por tonelada (ajo) × 10 toneladas.
    void conceptoPorTonelada() {
        nuevoCertificado();
        auto* concepto = control<QComboBox>("ComboCpto");
        // Concept 22 turns the rate into an amount per ton and makes the product list visible.
        concepto->setCurrentIndex(concepto->findData(22));
        auto* producto = control<QComboBox>("cboProducto");
        QVERIFY(producto->isVisibleTo(ventana_.get()));
        // Product 4 sets 150,00 per ton; 10 tons × 150 = 1.500,00, plus 150,00 additional, gives
        // 1.650,00.
        producto->setCurrentIndex(producto->findData(4));
        QCOMPARE(control<QLabel>("Lbl1")->text(), QStringLiteral("Importe por Tn.:"));
        QCOMPARE(campo("METasa")->text(), QStringLiteral("150,00"));
        reemplazar(campo("MEMonto"), QStringLiteral("10"));
        QCOMPARE(campo("MEImpuesto")->text(), QStringLiteral("1.500,00"));
        QCOMPARE(campo("MEAdicional")->text(), QStringLiteral("150,00"));
        QCOMPARE(campo("TxtTotalR")->text(), QStringLiteral("1.650,00"));
        // Returning to concept 11 hides the product list and restores the percentage rate.
        concepto->setCurrentIndex(concepto->findData(11));
        QVERIFY(!producto->isVisibleTo(ventana_.get()));
        QCOMPARE(campo("METasa")->text(), QStringLiteral("2,50"));
    }

    // Un número distinto del propuesto que no existe; el agente como su propio proveedor.
    void rechazos() {
        GrabadorMensajes mensajes;
        reemplazar(campo("mskSucursal"), QStringLiteral("00"));
        enter();
        // Any number other than the proposed one is looked up as an existing certificate; 5 is not
        // found, so the supplier field stays disabled.
        reemplazar(campo("MEComp"), QStringLiteral("5"));
        enter();
        QCOMPARE(mensajes.textos(), QStringList{QStringLiteral("No Existe el Comprobante o se encuentra anulado.")});
        QCOMPARE(foco(), QStringLiteral("MEComp"));
        QVERIFY(!campo("MECuitP")->isEnabled());

        mensajes.mostrados.clear();
        // Going back to the proposed number starts a new certificate, which enables the supplier
        // field.
        reemplazar(campo("MEComp"), QStringLiteral("1"));
        enter();
        // The agent's own C.U.I.T. is refused as a supplier, and focus stays on that field.
        reemplazar(campo("MECuitP"), QStringLiteral("20123456786"));
        enter();
        QCOMPARE(mensajes.textos(), QStringList{QStringLiteral("Agente de retención no se puede autoretener.")});
        QCOMPARE(foco(), QStringLiteral("MECuitP"));
    }
};

// Generates main(), which runs each private slot with init before it and cleanup after it.
QTEST_MAIN(TstFrmp410)
#include "tst_frmp410.moc"

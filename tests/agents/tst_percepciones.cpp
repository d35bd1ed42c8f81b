// Percepciones: el cálculo con la tasa que incluye el 10 %, los controles en su orden, y la ventana
// frmP430 manejada con el teclado (nota de crédito guardada en negativo y vuelta a abrir, cliente del
// registro al undécimo dígito, comprobante repetido, fecha de mañana, baja).
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

#include "agents/percepciones.h"
#include "agents/ventanas/frmP430.h"
#include "apoyo/entorno.h"
#include "apoyo/hijos.h"
#include "apoyo/teclado.h"
#include "common/ventanas/campos.h"
#include "core/estado.h"
#include "core/mensajes.h"
#include "core/reloj.h"

using namespace rvx;
using namespace rvx::percepciones;

class TstPercepciones : public QObject {
    Q_OBJECT

    std::unique_ptr<prueba::Entorno> entorno_;
    // Created by abrirVentana and destroyed in cleanup. The campo, etiqueta, boton and lista
    // helpers look up its children by object name, so they only work once the window is open.
    std::unique_ptr<frmP430> v_;

    QLineEdit* campo(const char* n) { return prueba::campo(v_.get(), QString::fromLatin1(n)); }
    QLabel* etiqueta(const char* n) { return prueba::etiqueta(v_.get(), QString::fromLatin1(n)); }
    QPushButton* boton(const char* n) { return prueba::boton(v_.get(), QString::fromLatin1(n)); }
    QComboBox* lista(const char* n) { return prueba::hijo<QComboBox>(v_.get(), QString::fromLatin1(n)); }
    // Sends Return to whatever widget has focus, so the result depends on where the previous step
    // left the focus.
    void enter() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); }
    // Reads only the first row of the table. When the table is empty, value(0) gives an empty
    // list. The tests read it while the table holds a single comprobante.
    QVariantList fila(const QString& columnas) { return bd().filas(QStringLiteral("SELECT %1 FROM [8264Percep]").arg(columnas)).value(0); }
    int cuantas() { return bd().escalar(QStringLiteral("SELECT count(*) FROM [8264Percep]")).toInt(); }

    // Waits until the window is active so that key clicks reach it. It then picks the agent seeded
    // in init by typing its CUIT and pressing Enter. The name label and the focus moving to the
    // client field confirm that the agent was found.
    void abrirVentana() {
        v_ = std::make_unique<frmP430>();
        v_->show();
        v_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(v_.get()));
        prueba::reemplazar(campo("msknCuit"), QStringLiteral("20123456786"));
        enter();
        QCOMPARE(etiqueta("lblcRazSocial")->text(), QStringLiteral("BODEGAS DEL SOL SA"));
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("msknCuit3"));
    }

    // Un comprobante cargado como lo carga el usuario: cliente, tipo, número, concepto 901 y monto.
    void cargar(const QString& cliente, const QString& nombre, int tipo, const QString& numero, const QString& monto) {
        prueba::reemplazar(campo("msknCuit3"), cliente);
        // An empty name leaves txtcRazSoc as the client lookup filled it, which is how a client
        // from the register is loaded.
        if (!nombre.isEmpty()) prueba::reemplazar(campo("txtcRazSoc"), nombre);
        // The combo is zero-based, so tipo 5 selects the fifth entry, which the grid later shows
        // as Nota de Crédito A.
        lista("cbocTipComp")->setCurrentIndex(tipo - 1);
        prueba::reemplazar(campo("mskcComp"), numero);
        // Picks the concept by its data value rather than its position, so it matches the row 901
        // inserted in init.
        lista("dbcnCodConcepto")->setCurrentIndex(lista("dbcnCodConcepto")->findData(901));
        // The amount goes in last; the tests read the rate, total and breakdown labels right after
        // it.
        prueba::reemplazar(campo("mskMontoImp"), monto);
    }

private slots:
    // The Argentine locale makes amounts show comma decimals and dot thousands, as in 33,00 and
    // 1.000,00, which every label comparison expects.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina)); }

    void init() {
        entorno_ = std::make_unique<prueba::Entorno>();
        entorno_->baseDeTrabajo();
        // Fixes today at 15 March 2024. The saved FecPer is 2024-03-15, and rechazos rejects
        // 16/03/2024 as tomorrow because of this date.
        fijarHoy(QDate(2024, 3, 15));
        // The agent is a contributor of type 'D' with its own row in 8264ParAgen. The client
        // inserted next is type 'I' and has no agent row.
        bd().ejecutar(QStringLiteral("INSERT INTO [8264Con] (nCuit, cRazSoc, cTipoCont) VALUES (20123456786, 'BODEGAS DEL SOL SA', 'D')"));
        bd().ejecutar(QStringLiteral("INSERT INTO [8264ParAgen] (nCuit) VALUES (20123456786)"));
        bd().ejecutar(QStringLiteral("INSERT INTO [8264Con] (nCuit, cRazSoc, cTipoCont) VALUES (30500010912, 'FINCA LOS ALAMOS SRL', 'I')"));
        // Deleting first keeps the insert from clashing with a concept 901 already in the base. It
        // also pins the rate at 3.3, which every expected amount in this file uses.
        bd().ejecutar(QStringLiteral("DELETE FROM [8264Conceptos] WHERE cTipoConcepto = 'P' AND nCodCptoRP = 901"));
        bd().ejecutar(QStringLiteral("INSERT INTO [8264Conceptos] (cTipoConcepto, nCodCptoRP, cNomConcepto, nAlicuota) "
                                     "VALUES ('P', 901, 'AAA VENTA MAYORISTA', 3.3)"));
    }

    void cleanup() {
        // The window is destroyed first, while the base is still open, and the environment goes
        // last.
        v_.reset();
        fijarHoy(QDate());
        cerrarBaseDatos();
        entorno_.reset();
    }

    void importes_data() {
        QTest::addColumn<double>("monto");
        QTest::addColumn<double>("tasa");
        QTest::addColumn<double>("total");
        QTest::addColumn<double>("impuesto");
        QTest::addColumn<double>("adicional");
        // 1000 × 3.3 ÷ 100 = 33; 33 ÷ 1.1 = 30; 33 − 30 = 3.
        QTest::newRow("3,30 % de 1.000") << 1000.0 << 3.3 << 33.0 << 30.0 << 3.0;
        // 123.45 × 2.5 ÷ 100 = 3.08625, rounded to 3.09. Then 3.09 ÷ 1.1 = 2.809…, rounded to
        // 2.81. The adicional is the 0.28 left over, not a separately rounded share.
        QTest::newRow("centavos que no dividen") << 123.45 << 2.5 << 3.09 << 2.81 << 0.28;
        // A zero amount gives zero in all three parts, with no division problem.
        QTest::newRow("sin monto") << 0.0 << 3.3 << 0.0 << 0.0 << 0.0;
        QTest::newRow("tasa 1,1: el impuesto es el 1 %") << 5000.0 << 1.1 << 55.0 << 50.0 << 5.0;
    }
    // Total = monto × tasa ÷ 100; impuesto = total ÷ 1,1; adicional = lo que resta, al centavo.
    void importes() {
        QFETCH(double, monto);
        QFETCH(double, tasa);
        const Importes i = CalcularImportes(monto, tasa);
        QTEST(i.total, "total");
        QTEST(i.impuesto, "impuesto");
        QTEST(i.adicional, "adicional");
        // Signo gives the sign for a comprobante type code: 5 and 6 give −1 and 4 gives 1.
        // notaDeCredito checks the type 5 case against the saved row.
        QCOMPARE(Signo(QStringLiteral("5")), -1);
        QCOMPARE(Signo(QStringLiteral("6")), -1);
        QCOMPARE(Signo(QStringLiteral("4")), 1);
    }

    void validacion_data() {
        QTest::addColumn<QString>("agente");
        QTest::addColumn<QString>("cliente");
        QTest::addColumn<QString>("documento");
        QTest::addColumn<QString>("razon");
        QTest::addColumn<QString>("comprobante");
        QTest::addColumn<bool>("fecha");
        QTest::addColumn<QString>("monto");
        QTest::addColumn<QString>("texto");
        // Shared defaults: c is the client CUIT seeded in init and n a full twelve-digit
        // comprobante number.
        const QString c = QStringLiteral("30500010912"), n = QStringLiteral("000100000001");
        // Each row except the last breaks at least one rule. The expected text is the first rule
        // broken in this order: agente, cliente or documento, razón social, número, fecha, monto.
        QTest::newRow("sin agente") << "" << c << "" << "X" << n << true << "10" << "Contribuyente no seleccionado.";
        QTest::newRow("ni cuit ni documento") << "20123456786" << "" << "" << "X" << n << true << "10"
                                              << "No existe (Cuit o Documento) del cliente.";
        // A razón social of a single space counts as missing, even though a documento is present.
        QTest::newRow("sin nombre") << "20123456786" << "" << "1234" << " " << n << true << "10" << "No existe (Razón Social) del cliente.";
        QTest::newRow("sin número") << "20123456786" << c << "" << "X" << "" << true << "10" << "No existe (Número) del comprobante.";
        QTest::newRow("sin fecha") << "20123456786" << c << "" << "X" << n << false << "10" << "No existe (Fecha) del comprobante.";
        // An empty monto fails as non-numeric. The next row shows that 0 passes the numeric check
        // and fails the greater-than-zero one.
        QTest::newRow("monto no numérico") << "20123456786" << c << "" << "X" << n << true << "" << "Escriba (Monto) de la percepción.";
        QTest::newRow("monto cero") << "20123456786" << c << "" << "X" << n << true << "0" << "Escriba (Monto) mayor que cero.";
        // A documento without a CUIT satisfies the client rule. An empty expected text means
        // ValidarTodo reported no failure.
        QTest::newRow("solo documento: vale") << "20123456786" << "" << "1234" << "X" << n << true << "10" << "";
    }
    // Los controles en su orden: la primera falla es la que se informa.
    void validacion() {
        QFETCH(QString, texto);
        DatosAValidar d;
        QFETCH(QString, agente);
        d.agente = agente;
        QFETCH(QString, cliente);
        d.cliente = cliente;
        QFETCH(QString, documento);
        d.documento = documento;
        QFETCH(QString, razon);
        d.razonSocial = razon;
        QFETCH(QString, comprobante);
        d.comprobante = comprobante;
        QFETCH(bool, fecha);
        d.hayFecha = fecha;
        QFETCH(QString, monto);
        d.monto = monto;
        const auto falla = ValidarTodo(d);
        // falla is tested as a boolean and dereferenced for texto, so "no failure" compares as an
        // empty string.
        QCOMPARE(falla ? falla->texto : QString(), texto);
    }

    // Nota de crédito A de 1.000 al 3,30 %: se guarda −1.000 / −30 / −3; abierta desde la grilla muestra
    // 1.000,00 y se modifica; Cancelar vuelve a la carga; Eliminar la borra.
    void notaDeCredito() {
        abrirVentana();
        GrabadorMensajes mensajes;
        // El cliente del registro aparece con el undécimo dígito y su nombre queda fijo.
        prueba::reemplazar(campo("msknCuit3"), QStringLiteral("3050001091"));
        QVERIFY(campo("txtcRazSoc")->isEnabled());
        // The eleventh digit is sent as a real key press so that the field's own key handling
        // runs.
        QTest::keyClick(campo("msknCuit3"), Qt::Key_2);
        QCOMPARE(campo("txtcRazSoc")->text(), QStringLiteral("FINCA LOS ALAMOS SRL"));
        QVERIFY(!campo("txtcRazSoc")->isEnabled());
        // The CUIT is typed again in full, and no name is passed, so the name filled by the lookup
        // is kept.
        cargar(QStringLiteral("30500010912"), QString(), 5, QStringLiteral("000100000123"), QStringLiteral("1000"));
        // The rate 3,30 comes from concept 901. The total is 1.000 × 3,30 % = 33,00, split into
        // 30,00 impuesto and 3,00 adicional.
        QCOMPARE(etiqueta("lblTasa")->text(), QStringLiteral("3,30"));
        QCOMPARE(etiqueta("lblTotal")->text(), QStringLiteral("33,00"));
        QCOMPARE(etiqueta("lblImpuesto")->text(), QStringLiteral("30,00"));
        QCOMPARE(etiqueta("lblAdicional")->text(), QStringLiteral("3,00"));
        QTest::mouseClick(boton("CmdAgregar"), Qt::LeftButton);
        // Any message shown during the add fails the test, with all shown texts joined into the
        // report.
        QVERIFY2(mensajes.mostrados.isEmpty(), qPrintable(mensajes.textos().join(QLatin1Char('|'))));
        // Type 5 is stored with every amount negated while the rate stays positive. The date is
        // today as fixed in init.
        QCOMPARE(fila(QStringLiteral("cTipoComp, cComp, nCodConcepto, nCuit3, cRazSoc, FecPer, nMontoImp, nImpuesto, nAdicional, nAlicuota")),
                 (QVariantList{QStringLiteral("5"), QStringLiteral("000100000123"), 901.0, 30500010912.0, QStringLiteral("FINCA LOS ALAMOS SRL"),
                               QStringLiteral("2024-03-15"), -1000.0, -30.0, -3.0, 3.3}));
        // La pantalla vuelve a la carga, vacía.
        QVERIFY(campo("mskcComp")->text().remove(QLatin1Char('-')).trimmed().isEmpty());
        // The grid lists the saved comprobante with its type name in column 1 and the signed
        // amount in column 4.
        auto* grilla = prueba::hijo<QTableView>(v_.get(), QStringLiteral("dbgComprobantes"));
        QCOMPARE(grilla->model()->rowCount(), 1);
        QCOMPARE(grilla->model()->index(0, 1).data().toString(), QStringLiteral("Nota de Crédito A"));
        QCOMPARE(grilla->model()->index(0, 4).data().toString(), QStringLiteral("-1.000,00"));

        // Enter sobre la fila la abre: monto en positivo, órdenes de edición.
        grilla->setFocus();
        // Return on the grid needs a current index to know which row to open.
        grilla->setCurrentIndex(grilla->model()->index(0, 0));
        QTest::keyClick(grilla, Qt::Key_Return);
        // When opened for editing, the amount comes back positive and the breakdown is recomputed
        // from it.
        QCOMPARE(campo("mskMontoImp")->text(), QStringLiteral("1.000,00"));
        QCOMPARE(lista("cbocTipComp")->currentText(), QStringLiteral("Nota de Crédito A"));
        QCOMPARE(etiqueta("lblImpuesto")->text(), QStringLiteral("30,00"));
        // While editing, Agregar is disabled, Modificar is enabled and the Salir button reads
        // Cancelar.
        QVERIFY(!boton("CmdAgregar")->isEnabled());
        QVERIFY(boton("CmdModificar")->isEnabled());
        QCOMPARE(boton("CmdSalir")->text(), QStringLiteral("Cancela&r"));
        prueba::reemplazar(campo("mskMontoImp"), QStringLiteral("2000"));
        QTest::mouseClick(boton("CmdModificar"), Qt::LeftButton);
        // 2000 × 3,3 % = 66, split into 60 and 6, saved negated like the first add.
        QCOMPARE(fila(QStringLiteral("nMontoImp, nImpuesto, nAdicional")), (QVariantList{-2000.0, -60.0, -6.0}));
        // After the change the window is back in load mode.
        QCOMPARE(boton("CmdSalir")->text(), QStringLiteral("&Salir"));

        // Click and then double click at the centre of the first cell. This opens the row and
        // enables Eliminar.
        const QPoint celda = grilla->visualRect(grilla->model()->index(0, 0)).center();
        QTest::mouseClick(grilla->viewport(), Qt::LeftButton, {}, celda);
        QTest::mouseDClick(grilla->viewport(), Qt::LeftButton, {}, celda);
        QVERIFY(boton("cmdEliminar")->isEnabled());
        // The answer is set before the click because the confirmation appears during it.
        mensajes.responder(Aceptar);
        QTest::mouseClick(boton("cmdEliminar"), Qt::LeftButton);
        // The twelve stored digits 000100000123 appear as 0001-00000123 in the confirmation.
        QCOMPARE(mensajes.textos().last(), QStringLiteral("El comprobante (0001-00000123) será eliminado permanentemente."));
        QCOMPARE(cuantas(), 0);
    }

    // El mismo comprobante una vez por concepto: el segundo se rechaza como repetido (3022) y el
    // número se señala; mañana no es una fecha válida; 11 de las 12 cifras tampoco.
    void rechazos() {
        abrirVentana();
        GrabadorMensajes mensajes;
        // First add of comprobante 000200000045, type 1, concept 901, for 500.
        cargar(QStringLiteral("30500010912"), QString(), 1, QStringLiteral("000200000045"), QStringLiteral("500"));
        QTest::mouseClick(boton("CmdAgregar"), Qt::LeftButton);
        QCOMPARE(cuantas(), 1);
        // Same type, number and concept as the first add, with another amount.
        cargar(QStringLiteral("30500010912"), QString(), 1, QStringLiteral("000200000045"), QStringLiteral("700"));
        // The rejection is answered with Cancelar. The table keeps one row with 500, and focus is
        // sent to the number field.
        mensajes.responder(Cancelar);
        QTest::mouseClick(boton("CmdAgregar"), Qt::LeftButton);
        QCOMPARE(cuantas(), 1);
        QCOMPARE(mensajes.mostrados.size(), 1);
        QCOMPARE(fila(QStringLiteral("nMontoImp")).value(0).toDouble(), 500.0);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("mskcComp"));

        // Clears the log so the next checks count only the date message.
        mensajes.mostrados.clear();
        // One day after the fixed today.
        prueba::reemplazar(campo("fudFecPer"), QStringLiteral("16/03/2024"));
        QTest::keyClick(campo("fudFecPer"), Qt::Key_Tab);
        QCOMPARE(mensajes.textos(), QStringList{QStringLiteral("Fecha no válida.")});
        // The invalid date keeps the focus in its field.
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("fudFecPer"));
        prueba::reemplazar(campo("fudFecPer"), QStringLiteral("15/03/2024"));
        QTest::keyClick(campo("fudFecPer"), Qt::Key_Tab);
        // Today's date is accepted, so no second message appears.
        QCOMPARE(mensajes.mostrados.size(), 1);

        // Eleven of the twelve digits.
        prueba::reemplazar(campo("mskcComp"), QStringLiteral("00020000004"));
        QTest::keyClick(campo("mskcComp"), Qt::Key_Tab);
        QCOMPARE(mensajes.textos().last(), QStringLiteral("Número de comprobante no válido."));
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("mskcComp"));

        // El propio agente como cliente.
        AsignarTextoMascara(campo("mskcComp"), QString());
        // The number field was emptied just above. The agent's own CUIT is then entered as the
        // client.
        prueba::reemplazar(campo("msknCuit3"), QStringLiteral("20123456786"));
        QTest::keyClick(campo("msknCuit3"), Qt::Key_Tab);
        QCOMPARE(mensajes.textos().last(), QStringLiteral("Agente de percepción no se puede autopercibir."));
    }
};

// QTEST_MAIN creates the QApplication that the window tests need.
QTEST_MAIN(TstPercepciones)
#include "tst_percepciones.moc"

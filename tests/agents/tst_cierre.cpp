// Cierre de períodos: borra exactamente el mes (certificados anulados incluidos, pagos a cuenta por
// la fecha de la factura), cada clase entera o nada, los textos de confirmación y de resultado, la
// ventana frmP450 manejada con el teclado y la orden "cerrar-periodo" con el programa de verdad.
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "agents/cierre.h"
#include "agents/ventanas/frmP450.h"
#include "apoyo/entorno.h"
#include "apoyo/hijos.h"
#include "apoyo/programa.h"
#include "apoyo/teclado.h"
#include "core/estado.h"
#include "core/mensajes.h"

using namespace rvx;
using namespace rvx::cierre;

namespace {

const Cuit kAgente(20123456786);

// Marzo de 2001 del agente: 3 retenciones (una anulada, una el 31), 2 percepciones, 2 pagos con
// factura de marzo (uno pagado en abril); y lo que no es del mes o del agente.
void cargar() {
    bd().ejecutarGuion(QStringLiteral(
        "INSERT INTO [8264Reten] (nCuit, nRet, FecRet, cCodComp) VALUES "
        " (20123456786, 1, '2001-03-01', ' '), (20123456786, 2, '2001-03-31', 'A'), (20123456786, 3, '2001-03-15', 'B'),"
        " (20123456786, 4, '2001-02-28', ' '), (20123456786, 5, '2001-04-01', ' '), (30500010912, 1, '2001-03-10', ' ');"
        "INSERT INTO [8264Percep] (nCuit, cTipoComp, cComp, nCodConcepto, FecPer) VALUES "
        " (20123456786, '1', '000100000001', 901, '2001-03-02'), (20123456786, '5', '000100000002', 901, '2001-03-30'),"
        " (20123456786, '1', '000100000003', 901, '2001-04-02'), (30500010912, '1', '000100000001', 901, '2001-03-02');"
        "INSERT INTO [8264PagCta] (nCuit, cTipFact, cFact, FecFact, FecPago) VALUES "
        " (20123456786, '1', '000100000001', '2001-03-05', '2001-03-05'), (20123456786, '2', '000100000002', '2001-03-28', '2001-04-03'),"
        " (20123456786, '1', '000100000003', '2001-02-27', '2001-03-02');"));
}

int cuenta(const char* tabla) { return bd().escalar(QStringLiteral("SELECT count(*) FROM [%1]").arg(QLatin1String(tabla))).toInt(); }

}  // namespace

class TstCierre : public QObject {
    Q_OBJECT

    std::unique_ptr<prueba::Entorno> entorno_;
    QString carpeta_;

private slots:
    void init() {
        entorno_ = std::make_unique<prueba::Entorno>();
        carpeta_ = entorno_->baseDeTrabajo();
        bd().ejecutar(QStringLiteral("INSERT INTO [8264Con] (nCuit, cRazSoc, cTipoCont) VALUES (20123456786, 'BODEGAS DEL SOL SA', 'D')"));
        bd().ejecutar(QStringLiteral("INSERT INTO [8264ParAgen] (nCuit) VALUES (20123456786)"));
        cargar();
    }

    void cleanup() {
        cerrarBaseDatos();
        entorno_.reset();
    }

    void cierra_data() {
        QTest::addColumn<bool>("ret");
        QTest::addColumn<bool>("per");
        QTest::addColumn<bool>("pag");
        QTest::addColumn<QList<int>>("borradas");
        QTest::newRow("todo") << true << true << true << QList<int>{3, 2, 2};
        QTest::newRow("solo retenciones") << true << false << false << QList<int>{3, 0, 0};
        QTest::newRow("solo pagos a cuenta") << false << false << true << QList<int>{0, 0, 2};
    }
    // Marzo de 2001 del agente y nada más: las que quedan son las de otros meses y del otro agente.
    void cierra() {
        QFETCH(bool, ret);
        QFETCH(bool, per);
        QFETCH(bool, pag);
        QFETCH(QList<int>, borradas);
        GrabadorMensajes mensajes;
        const Conteos c = CerrarPeriodo(bd(), kAgente, 2001, 3, Clases{ret, per, pag});
        QCOMPARE((QList<int>{c.retenciones, c.percepciones, c.pagos}), borradas);
        QVERIFY(c.completo);
        QVERIFY(mensajes.mostrados.isEmpty());
        QCOMPARE((QList<int>{cuenta("8264Reten"), cuenta("8264Percep"), cuenta("8264PagCta")}),
                 (QList<int>{6 - borradas[0], 4 - borradas[1], 3 - borradas[2]}));
        if (ret)
            QCOMPARE(bd().escalar(QStringLiteral("SELECT group_concat(FecRet) FROM (SELECT FecRet FROM [8264Reten] ORDER BY FecRet)")).toString(),
                     QStringLiteral("2001-02-28,2001-03-10,2001-04-01"));
        // Un mes sin nada cuenta cero.
        QCOMPARE(CerrarPeriodo(bd(), kAgente, 2001, 3, Clases{ret, per, pag}).retenciones, 0);
    }

    // Una clase que falla a mitad queda entera (su transacción no se confirma) y las otras siguen.
    void todoONada() {
        bd().ejecutar(QStringLiteral("CREATE TRIGGER traba BEFORE DELETE ON [8264Percep] WHEN old.cComp = '000100000002' "
                                     "BEGIN SELECT RAISE(ABORT, 'database is locked'); END"));
        GrabadorMensajes mensajes;
        const Conteos c = CerrarPeriodo(bd(), kAgente, 2001, 3, Clases{true, true, true});
        QVERIFY(!c.completo);
        QCOMPARE((QList<int>{c.retenciones, c.percepciones, c.pagos}), (QList<int>{3, 0, 2}));
        QCOMPARE(cuenta("8264Percep"), 4);
        QCOMPARE(mensajes.mostrados.size(), 1);
        QVERIFY(mensajes.textos()[0].startsWith(QStringLiteral("Número de error: ")));
        QVERIFY(mensajes.textos()[0].endsWith(QStringLiteral("\nCerrarPercepciones")));
        QCOMPARE(mensajes.mostrados[0].titulo, QStringLiteral("Cierre de Períodos"));
    }

    // La ventana: CUIT, año, mes y clases; la confirmación dice lo que se borra; "No" no borra nada.
    void ventana() {
        GrabadorMensajes mensajes;
        frmP450 v;
        v.show();
        v.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&v));
        auto* aceptar = prueba::boton(&v, QStringLiteral("cmdAceptar"));
        prueba::reemplazar(prueba::campo(&v, QStringLiteral("msknCuit")), QStringLiteral("20123456786"));
        prueba::reemplazar(prueba::campo(&v, QStringLiteral("mskAno")), QStringLiteral("2001"));
        prueba::reemplazar(prueba::campo(&v, QStringLiteral("mskMes")), QStringLiteral("3"));
        QCOMPARE(prueba::etiqueta(&v, QStringLiteral("lblcRazSoc"))->text(), QStringLiteral("BODEGAS DEL SOL SA"));
        QTest::mouseClick(aceptar, Qt::LeftButton);
        QCOMPARE(mensajes.textos(), QStringList{QStringLiteral("Tipo de cierre inválido.")});

        mensajes.mostrados.clear();
        prueba::hijo<QCheckBox>(&v, QStringLiteral("chkRetenciones"))->setChecked(true);
        prueba::hijo<QCheckBox>(&v, QStringLiteral("chkPagos"))->setChecked(true);
        mensajes.responder(No);
        QTest::mouseClick(aceptar, Qt::LeftButton);
        const QString confirmacion = QStringLiteral(
            "Esta operación eliminará todos los comprobantes seleccionados: \n-. Retenciones\n-. Pagos a Cuenta\ndel período (03/2001). \n"
            "Asegúrese de haber emitido antes las DDJJ, planillas de detalles y generado los diskettes.\n¿Está seguro de cerrar el período?");
        QCOMPARE(mensajes.textos(), QStringList{confirmacion});
        QCOMPARE(mensajes.mostrados[0].titulo, QStringLiteral("Confirmación"));
        QCOMPARE(cuenta("8264Reten"), 6);

        mensajes.mostrados.clear();
        mensajes.responder(Si);
        QTest::mouseClick(aceptar, Qt::LeftButton);
        QCOMPARE(mensajes.textos().last(), QStringLiteral("Se eliminaron:\n3 Retenciones,\n0 Percepciones y\n2 Pagos a cuenta.\n"));
        QCOMPARE((QList<int>{cuenta("8264Reten"), cuenta("8264Percep"), cuenta("8264PagCta")}), (QList<int>{3, 4, 1}));
    }

    // Solo con el teclado: Enter pasa de campo en campo, la barra espaciadora marca las clases, Enter
    // sobre "&Aceptar"; la confirmación con No por omisión, y "Sí" borra las percepciones del mes.
    void ventanaConElTeclado() {
        GrabadorMensajes mensajes;
        frmP450 v;
        v.show();
        v.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&v));
        auto foco = [] { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); };
        auto teclear = [&](const char* texto) {
            prueba::escribir(QApplication::focusWidget(), QString::fromLatin1(texto));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        };
        prueba::entrar(prueba::campo(&v, QStringLiteral("msknCuit")));
        teclear("20123456786");
        QCOMPARE(foco(), QStringLiteral("mskAno"));  // el "..." no toma el foco
        QCOMPARE(prueba::etiqueta(&v, QStringLiteral("lblcRazSoc"))->text(), QStringLiteral("BODEGAS DEL SOL SA"));
        teclear("2001");
        QCOMPARE(foco(), QStringLiteral("mskMes"));
        teclear("03");
        QCOMPARE(foco(), QStringLiteral("chkRetenciones"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(foco(), QStringLiteral("chkPercepciones"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QVERIFY(prueba::hijo<QCheckBox>(&v, QStringLiteral("chkPercepciones"))->isChecked());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(foco(), QStringLiteral("cmdAceptar"));
        QVERIFY(mensajes.mostrados.isEmpty());

        mensajes.responder(No);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(mensajes.textos(), QStringList{TextoConfirmacion(Clases{false, true, false}, 2001, 3)});
        QVERIFY(mensajes.textos()[0].contains(QStringLiteral("\n-. Percepciones\ndel período (03/2001). \n")));
        QCOMPARE(mensajes.mostrados[0].botones, Botones::SiNo);
        QCOMPARE(mensajes.mostrados[0].icono, Icono::Pregunta);
        QCOMPARE((QList<int>{cuenta("8264Reten"), cuenta("8264Percep"), cuenta("8264PagCta")}), (QList<int>{6, 4, 3}));

        mensajes.mostrados.clear();
        mensajes.responder(Si);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(mensajes.textos().last(), QStringLiteral("Se eliminaron:\n0 Retenciones,\n2 Percepciones y\n0 Pagos a cuenta.\n"));
        QCOMPARE(mensajes.mostrados.last().titulo, QStringLiteral("Cierre de Períodos"));
        QCOMPARE((QList<int>{cuenta("8264Reten"), cuenta("8264Percep"), cuenta("8264PagCta")}), (QList<int>{6, 2, 3}));
    }

    // Los avisos al dejar un campo y los de "&Aceptar"; el campo queda con el foco, nada se borra.
    void avisos_data() {
        QTest::addColumn<QString>("cuit");
        QTest::addColumn<QString>("anio");
        QTest::addColumn<QString>("mes");
        QTest::addColumn<QStringList>("esperados");
        QTest::addColumn<QString>("enfocado");
        const QString t = QStringLiteral("Cierre de Períodos|");
        QTest::newRow("C.U.I.T. errada") << "20123456787" << "2001" << "3"
                                         << QStringList{t + "C.U.I.T. inválido.", t + "C.U.I.T. Inválido."} << "msknCuit";
        // Un año de tres cifras se avisa al salir, pero es un número: "&Aceptar" llega a preguntar.
        QTest::newRow("año de tres cifras") << "20123456786" << "201" << "3"
                                            << QStringList{"Error|Año inválido.", "Confirmación|" + TextoConfirmacion(Clases{true, false, false}, 201, 3)}
                                            << "mskAno";
        QTest::newRow("año vacío") << "20123456786" << "" << "3" << QStringList{t + "Año Inválido."} << "mskAno";
        QTest::newRow("mes 13") << "20123456786" << "2001" << "13" << QStringList{"Error|Mes inválido.", t + "Mes Inválido."} << "mskMes";
        QTest::newRow("mes vacío") << "20123456786" << "2001" << "" << QStringList{t + "Mes Inválido."} << "mskMes";
    }
    void avisos() {
        QFETCH(QString, cuit);
        QFETCH(QString, anio);
        QFETCH(QString, mes);
        QFETCH(QStringList, esperados);
        QFETCH(QString, enfocado);
        GrabadorMensajes mensajes;
        frmP450 v;
        v.show();
        v.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&v));
        prueba::hijo<QCheckBox>(&v, QStringLiteral("chkRetenciones"))->setChecked(true);
        // Como el usuario: lo bueno primero, lo errado al final, y un clic en "&Aceptar" (que es
        // también dejar el campo).
        const QList<std::pair<QString, QString>> campos{{QStringLiteral("msknCuit"), cuit}, {QStringLiteral("mskAno"), anio},
                                                         {QStringLiteral("mskMes"), mes}};
        for (const auto& [nombre, valor] : campos)
            if (nombre != enfocado) prueba::reemplazar(prueba::campo(&v, nombre), valor);
        for (const auto& [nombre, valor] : campos)
            if (nombre == enfocado) prueba::reemplazar(prueba::campo(&v, nombre), valor);
        QVERIFY(mensajes.mostrados.isEmpty());
        mensajes.responder(No);
        QTest::mouseClick(prueba::boton(&v, QStringLiteral("cmdAceptar")), Qt::LeftButton);
        QStringList vistos;
        for (const Mensaje& m : mensajes.mostrados) vistos << m.titulo + QLatin1Char('|') + m.texto;
        QCOMPARE(vistos, esperados);
        QTRY_VERIFY(prueba::campo(&v, enfocado)->hasFocus());
        QCOMPARE(cuenta("8264Reten"), 6);
    }

    // Con el programa de verdad: las cuentas en la salida; sin clase, error de uso y nada borrado.
    void desdeAfuera() {
        cerrarBaseDatos();
        const QStringList base{QStringLiteral("cerrar-periodo"), QStringLiteral("--carpeta"), carpeta_, QStringLiteral("--cuit"),
                               QStringLiteral("20-12345678-6"), QStringLiteral("--periodo"), QStringLiteral("03/2001")};
        const auto sinClase = prueba::correrPrograma(*entorno_, base);
        QCOMPARE(sinClase.codigo, 2);
        QVERIFY(sinClase.error.contains(QStringLiteral("Uso:")));
        const auto r = prueba::correrPrograma(*entorno_, base + QStringList{QStringLiteral("--percepciones"), QStringLiteral("--pagos-a-cuenta")});
        QCOMPARE(r.codigo, 0);
        QCOMPARE(r.salida, QStringLiteral("Retenciones: 0\nPercepciones: 2\nPagos a cuenta: 2\n"));
        prueba::Entorno::abrirBaseDeTrabajo(carpeta_);
        QCOMPARE((QList<int>{cuenta("8264Reten"), cuenta("8264Percep"), cuenta("8264PagCta")}), (QList<int>{6, 2, 1}));
    }
};

QTEST_MAIN(TstCierre)
#include "tst_cierre.moc"

-- Conceptos de retención ('R') y de percepción ('P'), alícuotas en por ciento.
-- Los archivos de los agentes y los disquetes llevan el concepto de retención en dos cifras y el de
-- percepción en una, y las alícuotas en centésimos de punto en cuatro cifras: los códigos y tasas
-- de aquí tienen que caber ahí.
-- El 11 es el régimen general, el que la carga de retenciones propone primero. El 22 no tiene
-- alícuota propia: se liquida por tonelada según el producto, con el importe de PRODUCTO.
INSERT INTO [8264Conceptos] (nCodCptoRP, cTipoConcepto, cNomConcepto, nAlicuota) VALUES
  (1, 'R', 'Compra de bienes muebles', 1.75),
  (2, 'R', 'Locaciones de obras y de servicios', 3.5),
  (3, 'R', 'Honorarios de profesionales independientes', 4.1),
  (4, 'R', 'Comisiones e intermediación', 4.1),
  (5, 'R', 'Alquiler de inmuebles', 3),
  (6, 'R', 'Fletes y transporte de cargas', 2),
  (7, 'R', 'Obras públicas y contratos de construcción', 2.5),
  (8, 'R', 'Liquidaciones de tarjetas de crédito y débito', 1.5),
  (9, 'R', 'Compra de productos agropecuarios', 1),
  (10, 'R', 'Adquisición de uva, mosto y vino', 1),
  (11, 'R', 'Régimen general de retención', 2.5),
  (12, 'R', 'Pagos a sujetos no inscriptos', 5),
  (15, 'R', 'Acreditaciones bancarias', 1),
  (22, 'R', 'Producción primaria por tonelada', 0),
  (1, 'P', 'Régimen general de percepción', 2.5),
  (2, 'P', 'Venta de combustibles', 1),
  (3, 'P', 'Venta de bebidas alcohólicas', 3),
  (4, 'P', 'Venta de cigarrillos y productos de tabaco', 2),
  (5, 'P', 'Ventas a contribuyentes de otras jurisdicciones', 1.5),
  (6, 'P', 'Percepción a sujetos no inscriptos', 5),
  (7, 'P', 'Venta de materiales de construcción', 2);

-- Productos de la retención por tonelada (concepto 22): importe en pesos por tonelada.
-- El código va en tres cifras en los archivos de los agentes.
INSERT INTO PRODUCTO (nCodProd, cDesProd, nImpUnit) VALUES
  (1, 'Uva común para vinificar', 45.00),
  (2, 'Uva fina para vinificar', 80.00),
  (3, 'Uva de mesa', 60.00),
  (4, 'Ajo', 150.00),
  (5, 'Cebolla', 35.00),
  (6, 'Papa', 40.00),
  (7, 'Zanahoria', 22.00),
  (8, 'Tomate para industria', 25.00),
  (9, 'Durazno para industria', 30.00),
  (10, 'Ciruela', 60.00),
  (11, 'Damasco', 55.00),
  (12, 'Cereza', 220.00),
  (13, 'Pera', 35.00),
  (14, 'Manzana', 38.00),
  (15, 'Membrillo', 28.00),
  (16, 'Aceituna', 55.00),
  (17, 'Nuez con cáscara', 200.00),
  (18, 'Almendra con cáscara', 250.00),
  (19, 'Trigo', 18.00),
  (20, 'Maíz', 15.00),
  (21, 'Alfalfa enfardada', 12.00),
  (22, 'Leña de álamo', 10.00);
